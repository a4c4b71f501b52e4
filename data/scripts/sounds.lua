-- The demo game's sounds: every sound name the unit types, animations and
-- the interface use, made from the WAV files of sounds/ (drawn up by
-- tools/make_demo_sounds.py).

-- The interface's and the game's own sounds.
DefineGameSounds(
  "click", MakeSound("click", "ui/click.wav"),
  "placement-error", MakeSound("placement error", "ui/placement-error.wav"),
  "placement-success", MakeSound("placement success", "ui/placement-success.wav"))
MakeSound("building construction", "ui/building-construction.wav")
MakeSound("transport docking", "ui/transport-docking.wav")
MakeSound("basic human voices work complete", "ui/work-complete.wav")
MakeSound("burning", "ui/burning.wav")

-- A unit answers a selection with its first sound; asked again and again
-- it plays each of the second sound's samples in turn.
local function Voice(name, first, second)
  return MakeSoundGroup(name, MakeSound(name .. " (first)", first),
    MakeSound(name .. " (annoyed)", second))
end

Voice("worker-selected", {"worker/what-1.wav", "worker/what-2.wav"},
  {"worker/annoyed-1.wav", "worker/annoyed-2.wav", "worker/annoyed-3.wav"})
MakeSound("worker-ack", {"worker/ack-1.wav", "worker/ack-2.wav"})
MakeSound("worker-ready", "worker/ready.wav")
MakeSound("worker-chop", "worker/chop.wav")
MakeSound("worker-hit", "worker/hit.wav")

Voice("fighter-selected", {"fighter/what-1.wav", "fighter/what-2.wav"},
  {"fighter/annoyed-1.wav", "fighter/annoyed-2.wav"})
MakeSound("fighter-ack", "fighter/ack.wav")
MakeSound("fighter-ready", "fighter/ready.wav")
MakeSound("fighter-swing", "fighter/swing.wav")

MakeSound("basic-help", "basic/help.wav")
MakeSound("basic-dead", "basic/dead.wav")
MakeSound("hall-selected", "building/selected.wav")
MakeSound("building-dead", "building/dead.wav")
MakeSound("gold-mine-selected", "gold-mine/selected.wav")

-- The music: the demo's one track plays again whenever it ends.
DemoMusic = "music/demo.wav"
function MusicStopped()
  PlayMusic(DemoMusic)
end

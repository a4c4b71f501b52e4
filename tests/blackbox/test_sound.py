"""Sound, end to end: the engine runs on SDL's disk audio driver, which
writes every buffer the mixer fills to a file, and the test reads that file
back: the demo's music as it streams, a unit's voice at the volume of its
distance and the stereo of its place in the view, and the end of a track
reaching the script's MusicStopped once."""
import gzip
import io
import os
import shutil
import struct
import unittest
import wave

from kvtest import DATA, EngineTestCase, engine_env, run_engine

PRELUDE = '''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
'''


def cdiv(a, b):
    """Integer division truncating toward zero, as the mixer divides."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def s16(data, i):
    return struct.unpack_from("<h", data, 2 * i)[0]


def mono_values(blob):
    """The frames of a mono WAV file as signed 16-bit values."""
    with wave.open(io.BytesIO(blob)) as w:
        frames = w.readframes(w.getnframes())
        if w.getsampwidth() == 1:
            return [(b - 128) * 256 for b in frames], w.getframerate()
        return [s16(frames, i) for i in range(len(frames) // 2)], w.getframerate()


def find(values, wanted):
    """The offset of the wanted run of values in values, or -1."""
    first = next((i for i, v in enumerate(wanted) if v != 0), 0)
    for offset in range(len(values) - len(wanted) + 1):
        if values[offset + first] == wanted[first] and values[offset:offset + len(wanted)] == wanted:
            return offset
    return -1


class Sound(EngineTestCase):
    def run_disk(self, data, extra_env=None):
        """Runs the engine on the data directory with the disk driver; returns
        the result and the mix as a list of 16-bit values (left, right, ...)."""
        out = os.path.join(self.cwd, "mix.raw")
        env = engine_env(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out,
                         SDL_DISKAUDIODELAY="23", **(extra_env or {}))
        result = run_engine(["-d", data], cwd=self.cwd, env=env, timeout=120)
        with open(out, "rb") as f:
            raw = f.read()
        return result, list(struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2]))

    def scenario(self, body, files=None):
        path = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, path)
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(PRELUDE + body)
        for name, blob in (files or {}).items():
            with open(os.path.join(path, name), "wb") as f:
                f.write(blob)
        return path

    def test_the_demo_music_streams_through_the_mixer(self):
        # The demo game with the headless stand-in for the demo's menus.
        result, mix = self.run_disk(self.demo_data())
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        with gzip.open(os.path.join(DATA, "music", "demo.wav.gz")) as f:
            values, rate = mono_values(f.read())
        self.assertEqual(22050, rate)
        # Each frame lasts two output frames, on both sides, at the music
        # volume of 128 (of which 255 would give half scale).
        wanted = []
        for k in range(44100):
            v = cdiv(128 * values[k * rate // 44100], 510)
            wanted += [v, v]
        self.assertGreaterEqual(find(mix, wanted), 0, "a second of the track is not in the mix")

    def test_a_units_voice_comes_out_at_its_distance_and_place(self):
        # A flying unit whose still animation beeps once, created over the
        # forest at field (0, 0).
        frames = [((i * 37) % 200 - 100) * 150 for i in range(2205)]
        out = io.BytesIO()
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(b"".join(struct.pack("<h", v) for v in frames))
        data = self.scenario(r'''
MakeSound("beep", "test-beep.wav")
SetSoundRange("beep", 10)
DefineAnimations("animations-beeper", {Still = {"sound beep", "wait 1000"}})
DefineUnitType("unit-beeper", {
  Name = "Beeper", Image = {"file", "units/worker.png", "size", {32, 32}},
  Animations = "animations-beeper", Icon = "icon-worker", HitPoints = 10,
  TileSize = {1, 1}, BoxSize = {15, 15}, SightRange = 1, Type = "fly", AirUnit = true})
function SinglePlayerTriggers()
  AtCycle(2, function() CreateUnit("unit-beeper", 0, {0, 0}) end)
  AtCycle(10, function()
    ScenarioCheckUnits("beeper at (0, 0)", 0, "unit-beeper", {0, 0}, {0, 0}, 1)
  end)
  EndGameAtCycle(45, GameVictory)
end
StartMap(DemoMap)
ScenarioCheck("game ended", GameResult, GameVictory)
ScenarioEnd()
''', {"sounds/test-beep.wav": out.getvalue()})
        result, mix = self.run_disk(data)
        self.assertIn("scenario passed", result.stdout, result.stdout + result.stderr)

        # The demo map (12 x 10 fields of 16 pixels) fits in the 320 x 240
        # screen: the view shows all of it, 12 fields across from column 0,
        # its centre field is (6, 5). Full volume reaches max(12, 10) / 2 = 6
        # fields, the fade scale is 3 * max(12, 10) = 36.
        full, scale, view_fields = 6, 36, 12
        distance = 7  # from (6, 5) to (0, 0): the whole root of 6 * 6 + 5 * 5
        x, y = (distance - full) * 254, 10 * scale
        volume = 255 if distance <= full else 0 if x > y else (y - x) * 254 // y
        column = 0 * 16 + 16 // 2  # the unit's centre pixel, the view at column 0
        stereo = max(-128, min(127, column * 256 // ((view_fields - 1) * 16) - 128))
        left, right = (128 - stereo, 128) if stereo >= 0 else (128, 128 + stereo)
        v = 128 * volume // 255  # the effects volume is 128
        wanted = []
        for k in range(len(frames) * 2):
            value = frames[k * 22050 // 44100]
            wanted += [cdiv(value * v * left, 65280), cdiv(value * v * right, 65280)]
        self.assertTrue(0 < volume < 255)
        self.assertLess(stereo, -100)
        self.assertGreaterEqual(find(mix, wanted), 0, "the beep is not in the mix as computed")

    def test_the_end_of_a_track_in_a_game_calls_music_stopped_once(self):
        out = io.BytesIO()
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(11025)
            w.writeframes(bytes(range(64, 192)) * 30)
        data = self.scenario(r'''
Stops = 0
function MusicStopped()
  Stops = Stops + 1
  print("music stopped")
end
function SinglePlayerTriggers()
  AtCycle(1, function() ScenarioCheck("track starts", PlayMusic("short.wav"), 0) end)
  EndGameAtCycle(60, GameVictory)
end
StartMap(DemoMap)
ScenarioCheck("MusicStopped calls", Stops, 1)
-- Without the function the notice stops the music and says so.
MusicStopped = nil
function SinglePlayerTriggers()
  AtCycle(1, function() PlayMusic("short.wav") end)
  EndGameAtCycle(60, GameVictory)
end
StartMap(DemoMap)
ScenarioEnd()
''', {"short.wav": out.getvalue()})
        result, mix = self.run_disk(data)
        self.assertIn("scenario passed", result.stdout, result.stdout + result.stderr)
        self.assertEqual(1, result.stdout.splitlines().count("music stopped"))
        self.assertEqual(1, result.stderr.count("No MusicStopped function in Lua\n"), result.stderr)
        # The track in the mix: 11025 Hz frames last four output frames.
        wanted = []
        for k in range(128 * 30 * 4):
            v = cdiv(128 * ((64 + (k // 4) % 128) - 128) * 256, 510)
            wanted += [v, v]
        self.assertGreaterEqual(find(mix, wanted), 0)


if __name__ == "__main__":
    unittest.main()

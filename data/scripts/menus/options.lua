-- "Options": the volumes of the sound effects and the music, the game's
-- speed and whether the command buttons show their keys. "OK" sets them and
-- keeps them in the preferences (scripts/kestrovan.lua sets them again at
-- the next start).

function RunOptionsMenu()
  local menu = DemoMenu("Options")
  menu:addLabel("Effects volume", 40, 52)
  local effects = menu:addSlider(0, 255, GetEffectsVolume(), 150, 51, 130)
  menu:addLabel("Music volume", 40, 76)
  local music = menu:addSlider(0, 255, GetMusicVolume(), 150, 75, 130)
  menu:addLabel("Game speed", 40, 100)
  local speed = menu:addSlider(10, 90, GetGameSpeed(), 150, 99, 130)
  local keys = menu:addCheckBox("Show command keys", UI.ButtonPanel.ShowCommandKey, 40, 124)
  menu:addFoot("OK", function()
    local function whole(slider)
      return math.floor(slider:getValue() + 0.5)
    end
    SetEffectsVolume(whole(effects))
    SetMusicVolume(whole(music))
    -- Whole multiples of 3 cycles a second are whole tens of percent, which
    -- the engine keeps exactly.
    SetGameSpeed(3 * math.floor(speed:getValue() / 3 + 0.5))
    UI.ButtonPanel.ShowCommandKey = keys:isMarked()
    preferences.EffectsVolume = GetEffectsVolume()
    preferences.MusicVolume = GetMusicVolume()
    preferences.GameSpeed = GetGameSpeed()
    preferences.ShowCommandKey = UI.ButtonPanel.ShowCommandKey
    SavePreferences()
    menu:stop()
  end, "Cancel")
  menu:run()
end

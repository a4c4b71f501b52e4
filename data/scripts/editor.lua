-- The map editor's start script, run each time the editor starts: the unit
-- types of its palette, the icons of its mode buttons, the unit drawn at
-- start locations, and the tiles of a new map (a map that is loaded brings
-- its own).

Editor.UnitTypes:clear()
for _, ident in ipairs({"unit-worker", "unit-fighter", "unit-archer", "unit-mage",
                        "unit-wagon", "unit-hall", "unit-barracks", "unit-gold-mine"}) do
  Editor.UnitTypes:push_back(ident)
end
SetEditorSelectIcon("icon-move")
SetEditorUnitsIcon("icon-build")
SetEditorStartUnit("unit-hall")

LoadTileModels("scripts/tilesets/coast.lua")

-- Saves the map as maps/edited.kvp of the data directory and says so on
-- the status line; the S key and the game menu's "Save" in the editor.
function SaveEditedMap()
  if EditorSaveMap("maps/edited.kvp") == 0 then
    UI.StatusLine:Set("Saved as maps/edited.kvp")
  else
    UI.StatusLine:Set("Cannot save maps/edited.kvp")
  end
end

-- S saves the map, Q leaves the editor; the keys it does not know go on to
-- the hook that was there before.
local previousHook = HandleCommandKey
function HandleCommandKey(key, ctrl, alt, shift)
  if Editor.Running == EditorEditing and not ctrl and not alt then
    if key == "q" then
      Editor.Running = EditorNotRunning
      return true
    elseif key == "s" then
      SaveEditedMap()
      return true
    end
  end
  return previousHook ~= nil and previousHook(key, ctrl, alt, shift)
end

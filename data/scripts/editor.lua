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

-- Q leaves the editor; the keys it does not know go on to the hook that
-- was there before.
local previousHook = HandleCommandKey
function HandleCommandKey(key, ctrl, alt, shift)
  if Editor.Running == EditorEditing and key == "q" and not ctrl and not alt then
    Editor.Running = EditorNotRunning
    return true
  end
  return previousHook ~= nil and previousHook(key, ctrl, alt, shift)
end

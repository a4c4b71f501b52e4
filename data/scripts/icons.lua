-- The demo's icons: one frame each of graphics/ui/icons.png (16 x 16,
-- sizes given twice as large), for the unit types, the upgrades and the
-- commands of the buttons.
local sheet = CGraphic:New("graphics/ui/icons.png", 32, 32)
local names = {
  "icon-worker", "icon-fighter", "icon-archer", "icon-mage", "icon-wagon",
  "icon-hall", "icon-barracks", "icon-gold-mine", "icon-human-wall", "icon-orc-wall",
  "icon-sharp-swords", "icon-long-swords",
  "icon-move", "icon-stop", "icon-attack", "icon-patrol", "icon-harvest",
  "icon-return-goods", "icon-repair", "icon-build", "icon-cast", "icon-unload",
  "icon-cancel",
}
for frame, name in ipairs(names) do
  local icon = CIcon:New(name)
  icon.G = sheet
  icon.Frame = frame - 1
end

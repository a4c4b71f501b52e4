-- The demo game's menu script.
print("Kestrovan demo menus")

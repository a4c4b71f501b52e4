-- The network set-up's bound records and functions (binding_helpers.lua
-- comes first).
local cases = {
  {"open slots below 0", function() NetworkInitServerConnect(-1) end, "open slot count out of range."},
  {"open slots above 15", function() NetworkInitServerConnect(16) end, "open slot count out of range."},
  {"open slots not a number", function() NetworkInitServerConnect("x") end,
   "error in function 'NetworkInitServerConnect'." .. detail("f", {1, "string"}, "number")},
  {"surplus argument", function() GetNetworkState(1) end,
   "error in function 'GetNetworkState'." .. detail("f", {1, "number"}, "[no object]")},
  {"name set to a table", function() Hosts[1].PlyName = {} end,
   "invalid type in variable assignment." .. detail("v", "table", "string")},
  {"host slot set to a number", function() Hosts[2] = 5 end,
   "invalid type in array element assignment." .. detail("v", "number", "NetworkHost")},
  {"host slot set to nil", function() Hosts[2] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "NetworkHost")},
  {"local setup set to a text", function() LocalSetupState = "x" end,
   "invalid type in variable assignment." .. detail("v", "string", "ServerSetup")},
  {"server setup set to nil", function() ServerSetupState = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "ServerSetup")},
  {"host index 16", function() return Hosts[16] end, "array indexing out of range."},
  {"race index -1", function() return LocalSetupState.Race[-1] end, "array indexing out of range."},
}
for _, c in ipairs(cases) do
  fails(c[1], c[2], c[3])
end

same("no set-up before", GetNetworkState(), 0)
same("no network game before", IsNetworkGame(), false)

Hosts[1].PlyName = "abcdefghijklmnopqrst"
same("a long name keeps 15 bytes", Hosts[1].PlyName, "abcdefghijklmno")
Hosts[1].PlyName = nil
same("nil gives the empty name", Hosts[1].PlyName, "")
Hosts[1].PlyName = 42
same("a number gives its text", Hosts[1].PlyName, "42")
Hosts[3].PlyNr = 7
Hosts[3].Port = 70000
same("a port keeps 16 bits at most", Hosts[3].Port, 65535)
Hosts[4] = Hosts[3]
same("a slot assigned copies the record", Hosts[4].PlyNr, 7)

LocalSetupState.Ready[3] = 300
same("a slot's byte keeps the low 8 bits", LocalSetupState.Ready[3], 44)
LocalSetupState.Ready[3] = -1
same("a negative slot byte stores 0", LocalSetupState.Ready[3], 0)
LocalSetupState.Race[2] = 1
same("the record is changed in place", LocalSetupState.Race[2], 1)
ServerSetupState.ResourcesOption = 3
ServerSetupState.CompOpt[5] = 2
ServerSetupState.LastFrame[15] = 123456
LocalSetupState = ServerSetupState
same("assigning copies the options", LocalSetupState.ResourcesOption, 3)
same("and the per-slot arrays", LocalSetupState.CompOpt[5], 2)
same("and the frames", LocalSetupState.LastFrame[15], 123456)
same("and drops the local choice", LocalSetupState.Race[2], 0)
ServerSetupState.FogOfWar = -1
same("a negative byte stores 0", ServerSetupState.FogOfWar, 0)

NetworkMapName = "maps/x.kvp"
same("map name", NetworkMapName, "maps/x.kvp")
NetworkMapName = nil
same("nil map name", NetworkMapName, "")
NetLocalHostsSlot = 3
same("own slot", NetLocalHostsSlot, 3)

same("an unresolvable server", NetworkSetupServerAddress(""), 1)
same("a dotted server", NetworkSetupServerAddress("127.0.0.1"), 0)
NetworkInitServerConnect(4)
same("slots below the open count stay open", ServerSetupState.CompOpt[3], 0)
same("the rest are computers", ServerSetupState.CompOpt[4], 1)
same("up to slot 14", ServerSetupState.CompOpt[14], 1)
same("slot 15 untouched", ServerSetupState.CompOpt[15], 0)
NetworkInitClientConnect()
same("a client connects", GetNetworkState(), 1)
NetworkDetachFromServer()
same("and detaches", GetNetworkState(), 8)

report()

// The state of the saved game's other sections, read from the running game
// (see lister.h): the script settings, every computer player's record,
// every missile in flight, the triggers and the game timer, the viewport
// and the command log.
#include <string>

#include "ai/ai_state.h"
#include "game/trigger.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "map/viewport.h"
#include "network/commands.h"
#include "state/lister.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace statelist {

namespace {

// God mode and the work speeds, of each resource by its name. A resource
// without a name has no speeds that count: unit types name the resources
// they give and gather, so no unit works with it (a "-" stands in its
// place).
void ListSettings(Lister &list)
{
	list.Record("settings");
	list.Numbers({{"god-mode", GodMode},
	              {"speed-build", SpeedBuild},
	              {"speed-train", SpeedTrain},
	              {"speed-upgrade", SpeedUpgrade},
	              {"speed-research", SpeedResearch}});
	const struct {
		const char *name;
		const int *speeds;
	} speeds[] = {{"speed-harvest", SpeedResourcesHarvest}, {"speed-return", SpeedResourcesReturn}};
	for (const auto &s : speeds) {
		std::string text;
		for (int r = 0; r < MaxCosts; ++r) {
			text += (r ? " " : "") +
			        (DefaultResourceNames[r].empty() ? "-" : std::to_string(s.speeds[r]));
		}
		list.Field(s.name, text);
	}
}

// The items of a list, each as text, "-" for none.
template <typename List, typename Text>
std::string Joined(const List &items, Text text)
{
	std::string joined;
	for (const auto &item : items) {
		joined += " " + text(item);
	}
	return joined.empty() ? "-" : joined.substr(1);
}

void ListForce(Lister &list, const std::string &record, const CAiForce &force)
{
	list.Record(record);
	list.Numbers({{"completed", force.Completed},
	              {"defending", force.Defending},
	              {"attacking", force.Attacking},
	              {"role", force.Role},
	              {"state", force.State},
	              {"goal-x", force.GoalX},
	              {"goal-y", force.GoalY},
	              {"must-transport", force.MustTransport}});
	list.Field("types", Joined(force.Types, [](const AiForceWant &want) {
		return std::to_string(want.Want) + ":" + TypeName(want.Type);
	}));
	list.Field("units", Joined(force.Units, Ref));
}

// Every field of a computer player's record, its forces and requests in
// the order the record keeps them.
void ListAi(Lister &list, int p, const CPlayerAi &ai)
{
	const std::string record = "ai " + std::to_string(p);
	list.Record(record);
	list.Field("player", PlayerName(ai.Player));
	list.Field("ai-type", ai.AiType ? ai.AiType->Name : "-");
	list.Field("script", ai.Script);
	list.Numbers({{"script-debug", ai.ScriptDebug},
	              {"sleep-cycles", ai.SleepCycles},
	              {"need-mask", ai.NeedMask},
	              {"need-supply", ai.NeedSupply},
	              {"last-exploration-cycle", ai.LastExplorationCycle},
	              {"last-can-not-move-cycle", ai.LastCanNotMoveCycle},
	              {"repair-building", ai.RepairBuilding}});
	const struct {
		const char *name;
		const int *values;
	} costs[] = {{"reserve", ai.Reserve}, {"used", ai.Used}, {"needed", ai.Needed}, {"collect", ai.Collect}};
	for (const auto &c : costs) {
		list.Array(c.name, c.values, MaxCosts);
	}
	list.Field("exploration", Joined(ai.Exploration, [](const AiExploreRequest &request) {
		return std::to_string(request.X) + "," + std::to_string(request.Y) + "/" +
		       std::to_string(request.Mask);
	}));
	list.Field("unit-type-requests", Joined(ai.UnitTypeRequests, [](const AiUnitTypeRequest &request) {
		return TypeName(request.Type) + ":" + std::to_string(request.Count);
	}));
	list.Field("upgrade-to-requests", Joined(ai.UpgradeToRequests, TypeName));
	list.Field("research-requests", Joined(ai.ResearchRequests, [](const CUpgrade *upgrade) {
		return upgrade ? upgrade->Ident : std::string("-");
	}));
	list.Field("build-queue", Joined(ai.BuildQueue, [](const AiBuildQueueEntry &entry) {
		return TypeName(entry.Type) + ":" + std::to_string(entry.Made) + "/" + std::to_string(entry.Want);
	}));
	// By slot: only the slots with a next candidate, out of the 65535.
	std::string text;
	for (size_t slot = 0; slot < ai.RepairWorkers.size(); ++slot) {
		if (ai.RepairWorkers[slot]) {
			text += " " + std::to_string(slot) + ":" + std::to_string(ai.RepairWorkers[slot]);
		}
	}
	list.Field("repair-workers", text.empty() ? "-" : text.substr(1));
	list.Field("transports", ai.Transport.size());
	for (size_t i = 0; i < ai.Transport.size(); ++i) {
		const std::string entry = record + " transport[" + std::to_string(i) + "]";
		list.Record(entry);
		list.Field("unit", Ref(ai.Transport[i].Unit));
		ListOrder(list, entry + " order", ai.Transport[i].Order);
	}
	for (int f = 0; f < AiForceMax; ++f) {
		ListForce(list, record + " force[" + std::to_string(f) + "]", ai.Force[f]);
	}
}

// Every field of a missile but its creation number: that only breaks ties
// in the drawing order, and a loaded game numbers its missiles anew in the
// order of the lists, which are listed in their order.
void ListMissile(Lister &list, const std::string &record, const Missile &m)
{
	list.Record(record);
	list.Field("type", m.Type ? m.Type->Ident : "-");
	list.Numbers({{"local", m.Local},
	              {"x", m.X},
	              {"y", m.Y},
	              {"origin-x", m.OriginX},
	              {"origin-y", m.OriginY},
	              {"goal-x", m.GoalX},
	              {"goal-y", m.GoalY},
	              {"frame", m.Frame},
	              {"state", m.State},
	              {"anim-wait", m.AnimWait},
	              {"wait", m.Wait},
	              {"delay", m.Delay},
	              {"damage", m.Damage},
	              {"ttl", m.TTL},
	              {"hidden", m.Hidden},
	              {"current-step", m.CurrentStep},
	              {"total-step", m.TotalStep}});
	list.Field("source", Ref(m.SourceUnit));
	list.Field("target", Ref(m.TargetUnit));
}

void ListMissiles(Lister &list)
{
	list.Record("missiles");
	list.Field("global", GlobalMissiles.size());
	list.Field("local", LocalMissiles.size());
	const struct {
		const char *name;
		const std::vector<Missile *> &missiles;
	} lists[] = {{"global", GlobalMissiles}, {"local", LocalMissiles}};
	for (const auto &l : lists) {
		for (size_t i = 0; i < l.missiles.size(); ++i) {
			ListMissile(list, std::string("missile ") + l.name + "[" + std::to_string(i) + "]",
			            *l.missiles[i]);
		}
	}
}

// Which triggers still live (their condition is a function; a spent one
// holds a number), where the walk stands and the game timer. The frame a
// waiting action list waits for is not compared: it counts the frames of
// this process, and the set-up of a loaded game drops the wait.
void ListTriggers(Lister &list)
{
	list.Record("triggers");
	std::string live;
	lua_getglobal(Lua, "_triggers_");
	if (lua_istable(Lua, -1)) {
		const int n = static_cast<int>(lua_objlen(Lua, -1));
		for (int k = 1; k <= n; k += 2) {
			lua_rawgeti(Lua, -1, k);
			live += lua_isfunction(Lua, -1) ? '1' : '0';
			lua_pop(Lua, 1);
		}
	}
	lua_pop(Lua, 1);
	list.Field("count", live.size());
	list.Field("live", live.empty() ? "-" : live);
	const CTriggerTimer &timer = TriggerTimer;
	list.Numbers({{"cursor", TriggerCursor},
	              {"wait-slot", WaitTriggerSlot},
	              {"timer-set", timer.Set},
	              {"timer-running", timer.Running},
	              {"timer-counts-up", timer.CountsUp},
	              {"timer-cycles", TriggerTimerCyclesAt(GameCycle)}});
	// The value and the last update together, as the value the timer
	// takes when advanced to this cycle: a loaded timer was last updated
	// in the cycle it was saved in, the running one a cycle before.
}

// The view the game shows: a loaded game lays its viewports out anew in
// the first mode, so the mode and the other views' places are the
// layout's; the first view keeps its field and the unit it follows.
void ListViewport(Lister &list)
{
	list.Record("viewport");
	if (UI.NumViewports < 1) {
		list.Field("map", "-");
		return;
	}
	const CViewport &vp = UI.Viewports[0];
	list.Field("map", std::to_string(vp.MapX) + "," + std::to_string(vp.MapY));
	list.Field("unit", Ref(vp.Unit));
}

// The command log: its header and every command so far.
void ListCommandLog(Lister &list)
{
	list.Record("command-log");
	const CReplayHeader *h = CurrentReplay;
	if (!h) {
		list.Field("header", "-");
		return;
	}
	const struct {
		const char *name;
		const std::string &text;
	} texts[] = {{"comment1", h->Comment1}, {"comment2", h->Comment2}, {"comment3", h->Comment3},
	             {"date", h->Date},         {"map", h->Map},           {"map-path", h->MapPath}};
	for (const auto &t : texts) {
		list.Field(t.name, t.text);
	}
	list.Numbers({{"map-id", h->MapId},
	              {"type", h->Type},
	              {"race", h->Race},
	              {"local-player", h->LocalPlayer},
	              {"resource", h->Resource},
	              {"num-units", h->NumUnits},
	              {"difficulty", h->Difficulty},
	              {"no-fow", h->NoFow},
	              {"reveal-map", h->RevealMap},
	              {"map-richness", h->MapRichness},
	              {"game-type", h->GameType},
	              {"opponents", h->Opponents}});
	list.Array("engine", h->Engine, 3);
	list.Array("network", h->Network, 3);
	for (int i = 0; i < 16; ++i) {
		const CReplayPlayer &p = h->Players[i];
		const std::string name = "player[" + std::to_string(i) + "]";
		list.Field(name.c_str(), p.Name + " " + std::to_string(p.Race) + "/" +
		                             std::to_string(p.Team) + "/" + std::to_string(p.Type));
	}
	int i = 0;
	const CLogEntry *last = nullptr;
	for (const CLogEntry *e = h->Commands; e; last = e, e = e->Next, ++i) {
		list.Record("command-log entry[" + std::to_string(i) + "]");
		list.Field("unit-ident", e->UnitIdent);
		list.Field("action", e->Action);
		list.Field("value", e->Value);
		list.Numbers({{"game-cycle", e->GameCycle},
		              {"unit-number", e->UnitNumber},
		              {"flush", e->Flush},
		              {"pos-x", e->PosX},
		              {"pos-y", e->PosY},
		              {"dest-unit-number", e->DestUnitNumber},
		              {"num", e->Num},
		              {"sync-rand-seed", e->SyncRandSeed}});
	}
	list.Record("command-log");
	list.Field("entries", i);
	// Where the next command goes: after the last one listed.
	list.Field("last-at-end", h->Last == last);
}

} // namespace

void ListGameSections(Lister &list)
{
	ListSettings(list);
	for (int p = 0; p < PlayerMax; ++p) {
		if (Players[p].Ai) {
			ListAi(list, p, *Players[p].Ai);
		}
	}
	ListMissiles(list);
	ListTriggers(list);
	ListViewport(list);
	ListCommandLog(list);
}

} // namespace statelist

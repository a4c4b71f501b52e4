// A computer player on the production battlefield: player 0 runs an AI type
// whose script does nothing, so a test drives the AI's steps itself, and
// runs script chunks inside its turn as its AI script would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "orders/production_world.h"
#include "ui/button_action.h"

class AiWorld : public ProductionWorld
{
protected:
	void StartAi(const std::vector<std::string> &rows)
	{
		BuildWorld(rows);
		Script("DefineAi('ai-test', '*', 'ai-test', function() end)");
		AiClearEquivalences();
		Players[0].AiEnabled = 1;
		Players[0].AiName = "ai-test";
		AiInit(&Players[0]);
		ai_ = Players[0].Ai;
	}
	void TearDown() override
	{
		Players[0].AiEnabled = 0;
		CleanAi();
		ProductionWorld::TearDown();
	}

	// Runs a chunk inside player 0's turn; the error text, empty on success.
	std::string AsAi(const std::string &chunk)
	{
		AiPass pass(ai_);
		return RunScriptProtected(L, chunk);
	}
	// The value of a global the chunks set, as text.
	std::string Global(const char *name)
	{
		lua_getglobal(L, name);
		lua_pushvalue(L, -1);
		const char *text = lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
		                                        : lua_tostring(L, -1);
		std::string out = text ? text : "nil";
		lua_pop(L, 2);
		return out;
	}
	// The helper tables from button definitions of these actions, values
	// and unit masks (as stored: ",,a,b,," or "*").
	struct Button
	{
		int Action;
		std::string Value;
		std::string Mask;
	};
	void Buttons(const std::vector<Button> &list)
	{
		std::vector<ButtonAction *> definitions;
		for (const Button &b : list) {
			buttons_.push_back(std::make_unique<ButtonAction>());
			buttons_.back()->Action = b.Action;
			buttons_.back()->ValueStr = b.Value;
			buttons_.back()->UnitMask = b.Mask;
			definitions.push_back(buttons_.back().get());
		}
		AiInitHelpers(definitions);
	}

	CPlayerAi *ai_ = nullptr;
	std::vector<std::unique_ptr<ButtonAction>> buttons_;
};

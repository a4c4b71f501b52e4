// Animation definitions: DefineAnimations and the parser of step lists.
#include "unit/animation.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "kestrovan/script.h"
#include "kestrovan/script_core.h"

std::map<std::string, CAnimations *> AnimationMap;
std::vector<CAnimationStep *> AnimationsArray;

// Labels and gotos of one animation: at most this many of each.
static constexpr size_t MaxLabels = 20;
static constexpr size_t MaxGotos = 20;

// Raises the script error message, followed by where it happened, so that a
// mistake in a long definition script can be found. Only %s and %d.
#define AnimationError(l, where, ...)                                         \
	do {                                                                      \
		lua_pushfstring((l), __VA_ARGS__);                                    \
		lua_pushfstring((l), "%s (in animation %s)", lua_tostring((l), -1), (where)); \
		LuaError((l), lua_tostring((l), -1));                                 \
	} while (0)

CAnimations *AnimationsByIdent(const std::string &name)
{
	const auto it = AnimationMap.find(name);
	return it == AnimationMap.end() ? nullptr : it->second;
}

int AnimationNumber(const CAnimationStep *first)
{
	for (size_t i = 0; i < AnimationsArray.size(); ++i) {
		if (AnimationsArray[i] == first) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

void FreeAnimationSteps(CAnimationStep *list)
{
	delete[] list;
}

void CleanAnimations()
{
	for (CAnimationStep *list : AnimationsArray) {
		FreeAnimationSteps(list);
	}
	AnimationsArray.clear();
	for (auto &entry : AnimationMap) {
		delete entry.second;
	}
	AnimationMap.clear();
}

/*----------------------------------------------------------------------------
--  Step parsing
----------------------------------------------------------------------------*/

static bool IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

static const char *SkipBlanks(const char *s)
{
	while (IsBlank(*s)) {
		++s;
	}
	return s;
}

// Reads a decimal integer (leading blanks and a sign allowed) from text;
// returns false when no digit follows. Values beyond 32 bits saturate.
// end, when given, receives where the reading stopped.
static bool ReadNumber(const char *text, int *value, const char **end = nullptr)
{
	const char *s = SkipBlanks(text);
	bool negative = false;
	if (*s == '+' || *s == '-') {
		negative = *s == '-';
		++s;
	}
	if (!isdigit(static_cast<unsigned char>(*s))) {
		return false;
	}
	long long n = 0;
	for (; isdigit(static_cast<unsigned char>(*s)); ++s) {
		if (n <= INT_MAX) {
			n = n * 10 + (*s - '0');
		}
	}
	if (negative) {
		n = -n;
	}
	*value = static_cast<int>(n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n);
	if (end) {
		*end = s;
	}
	return true;
}

// The state of the animation being parsed.
struct AnimationParse
{
	lua_State *L;
	const char *Where; // names the animation in error messages
	std::vector<std::pair<CAnimationStep *, std::string>> Labels;
	std::vector<std::pair<CAnimationStep *, std::string>> Gotos; // the step to aim, the label
};

// A step word and the argument text after it (without the leading blanks;
// empty when the step has no blank).
struct StepText
{
	const char *Whole;
	std::string Word;
	const char *Args;
};

static int NumberArgument(AnimationParse &parse, const StepText &step)
{
	int value;
	if (!ReadNumber(step.Args, &value)) {
		AnimationError(parse.L, parse.Where, "Missing number in animation step: %s", step.Whole);
	}
	return value;
}

static void AddGoto(AnimationParse &parse, CAnimationStep *step, const std::string &label)
{
	if (parse.Gotos.size() >= MaxGotos) {
		AnimationError(parse.L, parse.Where, "Too many gotos: %s", label.c_str());
	}
	parse.Gotos.emplace_back(step, label);
}

using StepParser = void (*)(AnimationParse &parse, const StepText &text, CAnimationStep &step);

static void ParseNumberStep(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	step.Data1 = NumberArgument(parse, text);
}

static void ParseRandomWait(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	const char *rest = nullptr;
	if (!ReadNumber(text.Args, &step.Data1, &rest) || !IsBlank(*rest) ||
	    !ReadNumber(rest, &step.Data2)) {
		AnimationError(parse.L, parse.Where, "Missing number in animation step: %s", text.Whole);
	}
	// A range that is empty would make the interpreter draw from nothing.
	if (step.Data2 < step.Data1) {
		AnimationError(parse.L, parse.Where, "Random wait maximum below its minimum: %s", text.Whole);
	}
}

static void ParseSound(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	if (!*text.Args) {
		AnimationError(parse.L, parse.Where, "Missing sound name: %s", text.Whole);
	}
	step.SoundNames.emplace_back(text.Args);
	step.Sounds.assign(1, nullptr);
}

static void ParseRandomSound(AnimationParse &, const StepText &text, CAnimationStep &step)
{
	// Runs of blanks separate names; trailing blanks add none.
	for (const char *s = SkipBlanks(text.Args); *s; s = SkipBlanks(s)) {
		const char *end = s;
		while (*end && !IsBlank(*end)) {
			++end;
		}
		step.SoundNames.emplace_back(s, end);
		s = end;
	}
	step.Sounds.assign(step.SoundNames.size(), nullptr);
}

static void ParseNoArgument(AnimationParse &, const StepText &, CAnimationStep &)
{
}

static void ParseUnbreakable(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	if (!strcmp(text.Args, "begin")) {
		step.Data1 = 1;
	} else if (!strcmp(text.Args, "end")) {
		step.Data1 = 0;
	} else {
		AnimationError(parse.L, parse.Where, "Unbreakable must be 'begin' or 'end'.  Found: %s", text.Args);
	}
}

static void ParseLabel(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	if (parse.Labels.size() >= MaxLabels) {
		AnimationError(parse.L, parse.Where, "Too many labels: %s", text.Args);
	}
	parse.Labels.emplace_back(&step, text.Args);
}

static void ParseGoto(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	AddGoto(parse, &step, text.Args);
}

static void ParseRandomGoto(AnimationParse &parse, const StepText &text, CAnimationStep &step)
{
	const char *rest = nullptr;
	if (!ReadNumber(text.Args, &step.Data1, &rest)) {
		AnimationError(parse.L, parse.Where, "Missing number in animation step: %s", text.Whole);
	}
	if (!IsBlank(*rest) || !*SkipBlanks(rest)) {
		AnimationError(parse.L, parse.Where, "Missing random-goto label");
	}
	AddGoto(parse, &step, SkipBlanks(rest));
}

static const struct {
	const char *Word;
	AnimationStepType Type;
	StepParser Parse;
} StepKinds[] = {
	{"frame", AnimationFrame, ParseNumberStep},
	{"exact-frame", AnimationExactFrame, ParseNumberStep},
	{"wait", AnimationWait, ParseNumberStep},
	{"random-wait", AnimationRandomWait, ParseRandomWait},
	{"sound", AnimationSound, ParseSound},
	{"random-sound", AnimationRandomSound, ParseRandomSound},
	{"attack", AnimationAttack, ParseNoArgument},
	{"rotate", AnimationRotate, ParseNumberStep},
	{"random-rotate", AnimationRandomRotate, ParseNumberStep},
	{"move", AnimationMove, ParseNumberStep},
	{"unbreakable", AnimationUnbreakable, ParseUnbreakable},
	{"label", AnimationLabel, ParseLabel},
	{"goto", AnimationGoto, ParseGoto},
	{"random-goto", AnimationRandomGoto, ParseRandomGoto},
};

static void ParseStep(AnimationParse &parse, const char *whole, CAnimationStep &step)
{
	StepText text;
	text.Whole = whole;
	const char *blank = whole;
	while (*blank && !IsBlank(*blank)) {
		++blank;
	}
	text.Word.assign(whole, blank);
	text.Args = SkipBlanks(blank);
	for (const auto &kind : StepKinds) {
		if (text.Word == kind.Word) {
			step.Type = kind.Type;
			kind.Parse(parse, text, step);
			return;
		}
	}
	AnimationError(parse.L, parse.Where, "Unknown animation: %s", text.Word.c_str());
}

CAnimationStep *ParseAnimation(lua_State *l, int index, const std::string &name)
{
	if (index < 0) {
		index = lua_gettop(l) + index + 1;
	}
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	const int count = static_cast<int>(lua_objlen(l, index));
	// n steps and the terminating one. The list joins AnimationsArray before
	// any step is read, so that a failing definition leaves nothing behind
	// that clean-up would not free.
	CAnimationStep *steps = new CAnimationStep[count + 1];
	AnimationsArray.push_back(steps);

	AnimationParse parse;
	parse.L = l;
	parse.Where = name.c_str();
	for (int i = 0; i < count; ++i) {
		lua_rawgeti(l, index, i + 1);
		ParseStep(parse, ScriptToString(l, -1), steps[i]);
		lua_pop(l, 1);
		if (i > 0) {
			steps[i - 1].Next = &steps[i];
		}
	}
	// Gotos may jump forwards or backwards: each takes the first label of
	// its name.
	for (const auto &jump : parse.Gotos) {
		CAnimationStep *target = nullptr;
		for (const auto &label : parse.Labels) {
			if (label.second == jump.second) {
				target = label.first;
				break;
			}
		}
		if (!target) {
			AnimationError(l, parse.Where, "Label not found: %s", jump.second.c_str());
		}
		jump.first->Target = target;
	}
	return steps;
}

/*----------------------------------------------------------------------------
--  DefineAnimations
----------------------------------------------------------------------------*/

// The entries of a set by key; "Harvest_<resource>" is handled apart.
static const struct {
	const char *Key;
	CAnimationStep *CAnimations::*Entry;
} AnimationKeys[] = {
	{"Start", &CAnimations::Start},
	{"Still", &CAnimations::Still},
	{"Death", &CAnimations::Death},
	{"Attack", &CAnimations::Attack},
	{"Move", &CAnimations::Move},
	{"Repair", &CAnimations::Repair},
	{"Train", &CAnimations::Train},
	{"Research", &CAnimations::Research},
	{"Upgrade", &CAnimations::Upgrade},
	{"Build", &CAnimations::Build},
};

// The entry of the set that key names; raises an error for any other key.
static CAnimationStep **AnimationEntry(lua_State *l, CAnimations &set, const char *key)
{
	for (const auto &entry : AnimationKeys) {
		if (!strcmp(key, entry.Key)) {
			return &(set.*entry.Entry);
		}
	}
	static const char harvest[] = "Harvest_";
	if (!strncmp(key, harvest, sizeof(harvest) - 1)) {
		const char *resource = key + sizeof(harvest) - 1;
		const int res = FindResourceByName(resource);
		if (res < 0 || res >= MaxCosts) {
			lua_pushfstring(l, "Resource not found: %s", resource);
			LuaError(l, lua_tostring(l, -1));
		}
		return &set.Harvest[res];
	}
	lua_pushfstring(l, "Unsupported animation: %s", key);
	LuaError(l, lua_tostring(l, -1));
}

// DefineAnimations(name, {Still = {...}, Move = {...}, ...}): defines or
// extends the set called name. An entry given again points to the new list;
// the old one keeps its number until clean-up.
int VsfDefineAnimations(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	const std::string name = ScriptToString(l, 1);
	CAnimations *set = AnimationsByIdent(name);
	if (!set) {
		set = new CAnimations;
		AnimationMap[name] = set;
	}
	lua_pushnil(l);
	while (lua_next(l, 2)) {
		lua_pushvalue(l, -2);
		const char *key = lua_tostring(l, -1);
		if (!key) {
			key = luaL_typename(l, -1);
		}
		CAnimationStep **entry = AnimationEntry(l, *set, key);
		lua_pushfstring(l, "'%s' %s", name.c_str(), key);
		*entry = ParseAnimation(l, -3, lua_tostring(l, -1));
		lua_pop(l, 3);
	}
	return 0;
}

void AnimationScriptRegister(lua_State *l)
{
	lua_register(l, "DefineAnimations", VsfDefineAnimations);
}

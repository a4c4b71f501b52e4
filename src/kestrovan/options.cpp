// The command line: the handheld's options, the defaults and the standard
// options.
#include "kestrovan/options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "ai/ai.h"
#include "editor/editor.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/util.h"
#include "network/commands.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "video/events.h"
#include "video/pad.h"
#include "video/video.h"

int ParseOptionNumber(const char *text)
{
	errno = 0;
	char *end = nullptr;
	const long long value = strtoll(text, &end, 10);
	if (end == text) {
		return 0;
	}
	if (value > INT_MAX || (errno == ERANGE && value > 0)) {
		return INT_MAX;
	}
	if (value < INT_MIN || (errno == ERANGE && value < 0)) {
		return INT_MIN;
	}
	return static_cast<int>(value);
}

/*----------------------------------------------------------------------------
--  Handheld options
----------------------------------------------------------------------------*/

static void ApplyStdlog(const char *)
{
	// Both streams go into files of the working directory before anything
	// else is printed.
	if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) {
		return;
	}
	printf("cmd -stdlog: Standard output and error logging... \n");
}

static void ApplyScrollSpeed(const char *number)
{
	ScrollSpeed = ClampToInt(static_cast<long long>(ParseOptionNumber(number)) * 64);
	printf("cmd -scrollspd: Scroll speed set to %i \n", ScrollSpeed);
}

static void ApplyDpadAcceleration(const char *number)
{
	DpadAcceleration = ParseOptionNumber(number);
	printf("cmd -dpadacc: Dpad Acelleration set to %i \n", DpadAcceleration);
}

static void ApplyDpadMaxVelocity(const char *number)
{
	DpadMaxVelocity = ClampToInt(static_cast<long long>(ParseOptionNumber(number) / 6) * 1024);
	printf("cmd -dpadmaxv: Dpad Maximum Velocity set to %i \n", DpadMaxVelocity);
}

static void ApplyKeymap(const char *number)
{
	// The remainder keeps the sign of the number: -5 gives -1.
	PadKeyMap = ParseOptionNumber(number) % 4;
	printf("cmd -keymap: Keymap set to %i \n", PadKeyMap);
}

struct HandheldOption {
	const char *name;
	bool takesNumber;
	void (*apply)(const char *number);
};

static const HandheldOption HandheldOptions[] = {
	{"-stdlog", false, ApplyStdlog},
	{"-scrollspd", true, ApplyScrollSpeed},
	{"-dpadacc", true, ApplyDpadAcceleration},
	{"-dpadmaxv", true, ApplyDpadMaxVelocity},
	{"-keymap", true, ApplyKeymap},
};

static const HandheldOption *FindHandheldOption(const char *arg)
{
	for (const HandheldOption &option : HandheldOptions) {
		if (strcmp(arg, option.name) == 0) {
			return &option;
		}
	}
	return nullptr;
}

void ParseHandheldOptions(int argc, char **argv)
{
	for (int i = argc - 1; i >= 0; --i) {
		if (strcmp(argv[i], "-") == 0) {
			continue;
		}
		const HandheldOption *option = FindHandheldOption(argv[i]);
		if (!option) {
			continue;
		}
		// An option that needs a number but is the last argument is ignored.
		if (option->takesNumber && i + 1 >= argc) {
			continue;
		}
		option->apply(option->takesNumber ? argv[i + 1] : nullptr);
		fflush(stdout);
	}
}

/*----------------------------------------------------------------------------
--  Defaults and standard options
----------------------------------------------------------------------------*/

void SetStartupDefaults()
{
	CompileOptions = "ZLIB ";
	KestrovanLibPath = "data";
	EditorStartScript = "scripts/editor.lua";
	StartScriptName = "scripts/kestrovan.lua";
	memset(LocalPlayerName, 0, sizeof(LocalPlayerName));
	const char *user = getenv("USER");
	SetLocalPlayerNameText(user ? user : "Anonymous");
}

static std::string WithForwardSlashes(const char *text)
{
	std::string result = text;
	for (char &c : result) {
		if (c == '\\') {
			c = '/';
		}
	}
	return result;
}

// Video sizes of the -v modes 1-5; mode 0 keeps the size.
static const int VideoModeSizes[][2] = {
	{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200},
};

// The standard parser never sees the handheld options: each one and the
// number after it are left out of the list it gets.
static std::vector<char *> WithoutHandheldOptions(int argc, char **argv)
{
	std::vector<char *> args;
	for (int i = 0; i < argc; ++i) {
		const HandheldOption *option = i > 0 ? FindHandheldOption(argv[i]) : nullptr;
		if (option) {
			if (option->takesNumber) {
				++i;
			}
			continue;
		}
		args.push_back(argv[i]);
	}
	args.push_back(nullptr);
	return args;
}

[[noreturn]] static void UsageAndFatalExit()
{
	PrintUsage();
	FatalExit(-1);
}

void ParseStandardOptions(int argc, char **argv)
{
	std::vector<char *> args = WithoutHandheldOptions(argc, argv);
	const int count = static_cast<int>(args.size()) - 1;
	// getopt keeps its place in globals; start afresh and quietly (the usage
	// says what is wrong).
	optind = 1;
	opterr = 0;
	for (;;) {
		const int c = getopt(count, args.data(), "c:d:ef:hln:P:s:t:v:wD:N:E:FL:S:U:W?");
		if (c == -1) {
			break;
		}
		switch (c) {
		case 'c': StartScriptName = optarg; continue;
		case 'd': KestrovanLibPath = WithForwardSlashes(optarg); continue;
		case 'e': Editor.Running = EditorCommandLine; continue;
		case 'E': EditorStartScript = optarg; continue;
		case 'l': CommandLogOff = CommandLogOffByOption = true; continue;
		case 'n': ServerHostPreset = optarg; continue;
		case 'N': SetLocalPlayerNameText(optarg); continue;
		case 'P': NetworkPort = ParseOptionNumber(optarg); continue;
		case 'L':
			NetworkLag = ParseOptionNumber(optarg);
			if (NetworkLag == 0) {
				fprintf(stderr, "FIXME: zero lag not supported\n");
				fflush(stderr);
				UsageAndFatalExit();
			}
			if (NetworkLag < 0) {
				fprintf(stderr, "Network lag must be at least 1 frame\n");
				fflush(stderr);
				UsageAndFatalExit();
			}
			continue;
		case 'U':
			// The network layer runs every update-rate cycles, so 0 would
			// divide by zero.
			NetworkUpdateRate = ParseOptionNumber(optarg);
			if (NetworkUpdateRate < 1) {
				fprintf(stderr, "Network update rate must be at least 1 frame\n");
				fflush(stderr);
				UsageAndFatalExit();
			}
			continue;
		case 's': AiSleepSetting = ParseOptionNumber(optarg); continue;
		case 'S':
			// A negative speed would divide by zero in the frame timing.
			SetVideoSyncSpeed(ParseOptionNumber(optarg));
			continue;
		case 'D': Video.Depth = ParseOptionNumber(optarg); continue;
		case 'F':
			VideoForceFullScreen = true;
			Video.FullScreen = true;
			continue;
		case 'W':
			VideoForceFullScreen = true;
			Video.FullScreen = false;
			continue;
		case 'v': {
			const int mode = ParseOptionNumber(optarg);
			if (mode < 0 || mode > 5) {
				UsageAndFatalExit();
			}
			if (mode > 0) {
				Video.Width = VideoModeSizes[mode - 1][0];
				Video.Height = VideoModeSizes[mode - 1][1];
			}
			continue;
		}
		default:
			// -h, -f, -t, -w, -?, unknown options and missing arguments: the
			// usage, and the options after it are not read.
			PrintUsage();
			break;
		}
		break;
	}
	// Network play runs every update-rate cycles and stamps commands with a
	// cycle byte: a lag that rounds down to no update, or that reaches past
	// what the byte tells apart, could never play.
	const int roundedLag = NetworkLag - NetworkLag % NetworkUpdateRate;
	if (!NetworkLagValid(roundedLag, NetworkUpdateRate)) {
		fprintf(stderr, "Network lag %d and update rate %d do not fit: the lag must be at least the update "
		                "rate and both together at most 127 frames\n",
		        NetworkLag, NetworkUpdateRate);
		FatalExit(1);
	}
	if (optind < count) {
		static std::string mapName;
		mapName = WithForwardSlashes(args[optind]);
		CommandLineMapName = mapName.c_str();
	}
}

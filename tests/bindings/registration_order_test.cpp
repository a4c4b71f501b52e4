// The open function of the generated bindings registers the interface in
// the documented order: the user types first, then the global table's
// classes, functions, variables, arrays, constants and embedded chunks.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bindings/bound_types.h"

namespace {

std::vector<std::string> ReadFixture(const std::string &name)
{
	std::ifstream in(KESTROVAN_SOURCE_DIR "/tests/bindings/fixtures/" + name);
	std::vector<std::string> lines;
	for (std::string line; std::getline(in, line);) {
		if (!line.empty() && line[0] != '#') {
			lines.push_back(line);
		}
	}
	return lines;
}

std::string GeneratedSource()
{
	std::ifstream in(KESTROVAN_BINDINGS_SOURCE);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The body of a generated function, from its signature to its end.
std::string FunctionBody(const std::string &source, const std::string &signature)
{
	const size_t start = source.find(signature);
	if (start == std::string::npos) {
		return "";
	}
	const size_t end = source.find("\n}\n", start);
	return source.substr(start, end - start);
}

// What the open function registers directly in the global table, as
// "kind name" lines; a chunk is "chunk". The #else branches (the same
// class without a collector) are left out.
std::vector<std::string> GlobalRegistrations(const std::string &body)
{
	static const std::regex call(R"re(tolua_(cclass|function|variable|array|constant)\(tolua_S,"([^"]*)")re");
	static const std::map<std::string, std::string> kinds = {
		{"cclass", "class"}, {"function", "function"}, {"variable", "variable"},
		{"array", "array"},  {"constant", "constant"},
	};
	std::vector<std::string> items;
	std::istringstream in(body);
	int depth = 0;
	bool skipping = false;
	for (std::string line; std::getline(in, line);) {
		if (line.find("#else") != std::string::npos) {
			skipping = true;
			continue;
		}
		if (line.find("#endif") != std::string::npos) {
			skipping = false;
			continue;
		}
		if (skipping) {
			continue;
		}
		if (line.find("tolua_beginmodule(") != std::string::npos) {
			++depth;
		} else if (line.find("tolua_endmodule(") != std::string::npos) {
			--depth;
		} else if (depth == 1 && line.find("tolua_dobuffer(") != std::string::npos) {
			items.push_back("chunk");
		} else if (depth == 1) {
			std::smatch m;
			if (std::regex_search(line, m, call)) {
				items.push_back(kinds.at(m[1]) + " " + m[2].str());
			}
		}
	}
	return items;
}

} // namespace

TEST(RegistrationOrder, TheUserTypesAreDeclaredFirstInTheirOrder)
{
	const std::vector<std::string> want = ReadFixture("user_types.txt");
	ASSERT_EQ(64u, want.size());
	EXPECT_EQ(want, std::vector<std::string>(BoundUserTypes, BoundUserTypes + BoundUserTypeCount));
	const std::string body = FunctionBody(GeneratedSource(), "static void tolua_reg_types (lua_State* tolua_S)");
	ASSERT_NE("", body);
	// The declarations come before every generated one, which then repeat
	// types already known; every generated type is one of the list.
	const size_t declared = body.find("DeclareBoundTypes(tolua_S);");
	ASSERT_NE(std::string::npos, declared);
	EXPECT_EQ(std::string::npos, body.substr(0, declared).find("tolua_usertype("));
	const std::set<std::string> known(want.begin(), want.end());
	static const std::regex usertype(R"re(tolua_usertype\(tolua_S,"([^"]*)"\))re");
	for (std::sregex_iterator it(body.begin(), body.end(), usertype), end; it != end; ++it) {
		EXPECT_TRUE(known.count((*it)[1].str())) << (*it)[1].str();
	}
}

TEST(RegistrationOrder, TheGlobalTableIsFilledInTheDocumentedOrder)
{
	const std::vector<std::string> documented = ReadFixture("registration_order.txt");
	ASSERT_FALSE(documented.empty());
	const std::vector<std::string> generated =
		GlobalRegistrations(FunctionBody(GeneratedSource(), "TOLUA_API int tolua_kestrovan_open (lua_State* tolua_S)"));
	ASSERT_FALSE(generated.empty());

	// Each generated chunk is named by what the documented order says
	// comes right before it.
	std::vector<std::string> named;
	for (size_t i = 0; i < generated.size(); ++i) {
		if (generated[i] != "chunk") {
			named.push_back(generated[i]);
			continue;
		}
		const std::string before = i ? generated[i - 1] : "";
		std::string chunk = "unplaced chunk after " + before;
		for (size_t j = 0; j < documented.size(); ++j) {
			if (documented[j].rfind("chunk", 0) == 0 && (j ? documented[j - 1] : "") == before) {
				chunk = documented[j];
			}
		}
		named.push_back(chunk);
	}
	// Both sides without what the other lacks: names not bound yet, and
	// bindings the documented list does not hold.
	const std::set<std::string> inDocumented(documented.begin(), documented.end());
	const std::set<std::string> inGenerated(named.begin(), named.end());
	std::vector<std::string> want, got;
	std::copy_if(documented.begin(), documented.end(), std::back_inserter(want),
	             [&](const std::string &s) { return inGenerated.count(s); });
	std::copy_if(named.begin(), named.end(), std::back_inserter(got),
	             [&](const std::string &s) { return inDocumented.count(s); });
	EXPECT_EQ(want, got);
	EXPECT_EQ(inGenerated.size(), named.size()) << "a name registered twice";
	// The interface's own part is all there.
	for (const char *item : {"class CUIButton", "chunk 2", "class vector_string_", "variable UI",
	                         "function SetHoldClickDelay", "function Exit", "chunk 1", "chunk 5"}) {
		EXPECT_TRUE(inGenerated.count(item)) << item;
	}
}

namespace {

// The methods of a class, in the order the open function registers them
// ("kind name" lines as above), from its module's begin to its end.
std::vector<std::string> ClassRegistrations(const std::string &body, const std::string &lua)
{
	const std::string begin = "tolua_beginmodule(tolua_S,\"" + lua + "\");";
	const size_t start = body.find(begin);
	if (start == std::string::npos) {
		return {};
	}
	const size_t end = body.find("tolua_endmodule(tolua_S);", start);
	static const std::regex call(R"re(tolua_(function|variable|constant)\(tolua_S,"([^"]*)")re");
	std::vector<std::string> items;
	const std::string block = body.substr(start, end - start);
	for (std::sregex_iterator it(block.begin(), block.end(), call), e; it != e; ++it) {
		items.push_back((*it)[1].str() + " " + (*it)[2].str());
	}
	return items;
}

} // namespace

TEST(RegistrationOrder, EveryWidgetMethodInItsPlaceWithItsSecondRegistrations)
{
	const std::string body =
		FunctionBody(GeneratedSource(), "TOLUA_API int tolua_kestrovan_open (lua_State* tolua_S)");
	std::vector<std::string> want;
	for (const char *name :
	     {"setWidth", "getWidth", "setHeight", "getHeight", "setSize", "setX", "getX", "setY", "getY",
	      "setPosition", "setEnabled", "isEnabled", "setVisible", "isVisible", "setBaseColor",
	      "getBaseColor", "setForegroundColor", "getForegroundColor", "setBackgroundColor",
	      "getBackgroundColor", "setGlobalFont", "setForegroundColor", "setBackgroundColor",
	      "setBaseColor", "setSize", "setBorderSize", "setFont", "getHotKey", "setHotKey", "setHotKey",
	      "addActionListener"}) {
		want.push_back(std::string("function ") + name);
	}
	EXPECT_EQ(31u, want.size());
	EXPECT_EQ(want, ClassRegistrations(body, "Widget"));
	// The constants that the class tables hold come with their classes.
	EXPECT_EQ((std::vector<std::string>{"constant LEFT", "constant CENTER", "constant RIGHT"}),
	          ClassRegistrations(body, "Graphics"));
	const std::vector<std::string> slider = ClassRegistrations(body, "Slider");
	ASSERT_LE(2u, slider.size());
	EXPECT_EQ((std::vector<std::string>{"constant HORIZONTAL", "constant VERTICAL"}),
	          std::vector<std::string>(slider.begin(), slider.begin() + 2));
	// Constructors: the form without arguments first, the one with a
	// caption tried first.
	EXPECT_EQ((std::vector<std::string>{"function new", "function new_local", "function .call",
	                                    "function new", "function new_local", "function .call",
	                                    "function setNormalImage", "function setPressedImage",
	                                    "function setDisabledImage"}),
	          ClassRegistrations(body, "ImageButton"));
}

// 0.8.2's drop-down does not begin with its widget, so a generated wrapper's
// plain cast of the script's pointer would be off: every wrapper of the two
// drop-down classes that the open function registers is a hand-written one.
TEST(RegistrationOrder, EveryDropDownWrapperIsHandWritten)
{
	const std::string generated = GeneratedSource();
	std::ifstream in(KESTROVAN_SOURCE_DIR "/src/bindings/list_window_wrappers.h");
	std::stringstream wrappers;
	wrappers << in.rdbuf();
	static const std::regex registered(R"re(tolua_function\(tolua_S,"[^"]*",(tolua_kestrovan_DropDown(Widget)?_\w+)\))re");
	int count = 0;
	for (std::sregex_iterator it(generated.begin(), generated.end(), registered), end; it != end; ++it) {
		++count;
		EXPECT_NE(std::string::npos, wrappers.str().find("#define TOLUA_DISABLE_" + (*it)[1].str() + "\n"))
			<< (*it)[1].str();
	}
	EXPECT_EQ(16, count);
	EXPECT_NE(std::string::npos, generated.find("\"DropDown\",BoundCollectDropDownWidget)"));
}

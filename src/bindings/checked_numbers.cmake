# Rewrites the wrappers tolua++ generated so that every script number they
# convert to an engine type goes through ScriptNumberTo (and array indices
# through BoundIndexNumber), never through a plain cast, whose result is
# undefined for NaN, infinities and numbers beyond the type's range; reads
# and writes of vector elements go through a bounds check, and the user
# types are declared in the interface's order before the generated list.
#   cmake -DIN=<generated.cpp> -DOUT=<checked.cpp> -P checked_numbers.cmake
# A conversion of a shape this script does not know stops the build with
# its line, so that a package file added later cannot bring a plain cast in.
file(READ "${IN}" text)

set(type "[A-Za-z_][A-Za-z0-9_: ]*[A-Za-z0-9_]")
set(call "(tolua_tonumber|tolua_tofieldnumber)\\(([^()]*)\\)")
# Enumerations: ((Type) (int)  tolua_tonumber(...)).
string(REGEX REPLACE "\\(\\((${type})\\) *\\(int\\) *${call}\\)"
       "(ScriptNumberTo<\\1>(\\2(\\3)))" text "${text}")
# Numbers: ((int)  tolua_tonumber(...)), also inside array arguments.
string(REGEX REPLACE "\\(\\((${type})\\) *${call}\\)"
       "(ScriptNumberTo<\\1>(\\2(\\3)))" text "${text}")
# Array indices: tolua_index = (int)tolua_tonumber(...);
string(REGEX REPLACE "tolua_index = \\(int\\) *tolua_tonumber\\(([^()]*)\\);"
       "tolua_index = BoundIndexNumber(tolua_tonumber(\\1));" text "${text}")

# Elements of the bound vectors are read and written through a bounds check.
string(REPLACE "self->operator[](index)" "BoundVectorElement(tolua_S, *self, index)" text "${text}")
# The user types are declared in the interface's own order first.
string(REPLACE "static void tolua_reg_types (lua_State* tolua_S)\n{"
       "static void tolua_reg_types (lua_State* tolua_S)\n{\n DeclareBoundTypes(tolua_S);" text "${text}")
if(NOT text MATCHES "DeclareBoundTypes")
  message(FATAL_ERROR "${IN}: no declaration of the user types found")
endif()

# Scripts hold drop-downs by their widget's address (0.8.2's drop-down has
# the action listener as its first base): their collector is the
# hand-written one, which deletes from that address.
set(dropdown_class "tolua_cclass(tolua_S,\"DropDownWidget\",\"DropDownWidget\",\"DropDown\",")
string(FIND "${text}" "${dropdown_class}tolua_collect_DropDownWidget)" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${IN}: the registration of DropDownWidget's collector was not found")
endif()
string(REPLACE "${dropdown_class}tolua_collect_DropDownWidget)" "${dropdown_class}BoundCollectDropDownWidget)"
       text "${text}")

# Every conversion left must be one of the checked ones.
string(REGEX REPLACE "(ScriptNumberTo<[^<>]*>|BoundIndexNumber)\\((tolua_tonumber|tolua_tofieldnumber)\\("
       "" rest "${text}")
string(REGEX MATCHALL "[^\n]*(tolua_tonumber|tolua_tofieldnumber)\\([^\n]*" unchecked "${rest}")
if(unchecked)
  string(REPLACE ";" "\n  " unchecked "${unchecked}")
  message(FATAL_ERROR "${IN}: script numbers converted without ScriptNumberTo:\n  ${unchecked}")
endif()
file(WRITE "${OUT}" "${text}")

#!/usr/bin/env python3
"""Every data member of every record the state lister walks is accounted for.

listed_members.txt beside this file names, class by class, each data member
of the records that game_state.cpp lists: as listed, or as left out with the
reason. This test reads the class bodies from the headers and fails for a
member the file does not name (whatever its size: a member added into
padding or into an existing bit-field word too), for an entry that names no
member any more, and for a member called listed that the functions named
for its class in the file never read. A declaration the reader cannot
make out fails the check with its class and line rather than being passed
over.
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
LIST_FILE = os.path.join(HERE, 'listed_members.txt')


# --- Reading class bodies --------------------------------------------------

def strip_comments(text):
    """The text without comments, string contents and preprocessor lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(' ' + '\n' * text.count('\n', i, j))  # lines keep their numbers
            i = j
        elif text[i] == "'" and in_number(text, i):
            i += 1  # a digit separator, as in 1'000
        elif text[i] in '"\'':
            quote = text[i]
            j = i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == '\\' else 1
            out.append(quote + quote)
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    lines = ''.join(out).split('\n')
    return '\n'.join('' if line.lstrip().startswith('#') else line for line in lines)


def in_number(text, i):
    """Whether the quote at i stands inside a number literal."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_.'"):
        j -= 1
    return j < i and text[j].isdigit() and i + 1 < len(text) and text[i + 1].isalnum()


def matching(text, i):
    """The index of the bracket that closes the one at i."""
    pairs = {'{': '}', '(': ')', '[': ']'}
    stack = [pairs[text[i]]]
    for j in range(i + 1, len(text)):
        c = text[j]
        if c in pairs:
            stack.append(pairs[c])
        elif stack and c == stack[-1]:
            stack.pop()
            if not stack:
                return j
    raise ValueError('unbalanced %r at offset %d' % (text[i], i))


def class_body(text, name):
    """The body (between the braces) of the one definition of class name,
    and the offset in text where it starts."""
    pattern = (r'\b(?:class|struct|union)\s+%s\s*(?:final\s*)?(?::[^;{()]*)?\{'
               % re.escape(name))
    found = list(re.finditer(pattern, text))
    if len(found) != 1:
        raise ValueError('%d definitions of %s' % (len(found), name))
    start = found[0].end() - 1
    return text[start + 1:matching(text, start)], start + 1


ACCESS = re.compile(r'\b(?:public|private|protected)\s*:(?!:)')
NESTED_TYPE = re.compile(r'^(?:typedef\s+|static\s+)*(struct|union|class|enum)\b'
                         r'(?:\s+(?:class|struct)\b)?\s*(\w+)?')
IDENT = re.compile(r'[A-Za-z_]\w*')
# Type words that leave an unnamed bit-field nameless.
TYPE_WORDS = {'unsigned', 'signed', 'int', 'char', 'short', 'long', 'bool',
              'const', 'volatile', 'mutable'}


def outside(text, opening='([{'):
    """The text with everything inside the given brackets taken out."""
    out = []
    i = 0
    while i < len(text):
        if text[i] in opening:
            i = matching(text, i) + 1
            out.append(' ')
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def split_top(text, sep):
    """Pieces of text between the separators that lie outside brackets."""
    pieces, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == sep and depth == 0:
            pieces.append(text[start:i])
            start = i + 1
    pieces.append(text[start:])
    return pieces


def without_template_arguments(text):
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r'(\w)\s*<[^<>;{}]*>', r'\1', text)
    return text


class Unreadable(ValueError):
    """A declaration the reader cannot make out."""


def without_groups(text, word, replacement):
    """The text with each 'word(...)' replaced."""
    while True:
        found = re.search(r'\b%s\s*\(' % word, text)
        if not found:
            return text
        close = matching(text, found.end() - 1)
        text = text[:found.start()] + replacement + text[close + 1:]


def first_outside(text, i, wanted, skipped):
    """The index of the first wanted character from i on that lies outside
    the skipped brackets, or -1."""
    while i < len(text):
        if text[i] in skipped:
            i = matching(text, i) + 1
        elif text[i] == wanted:
            return i
        else:
            i += 1
    return -1


def first_paren(text):
    """The index of the first '(' outside square brackets and braces, or -1."""
    return first_outside(text, 0, '(', '[{')


# What may follow a method's parameter list (a '= 0' or '= default' is cut
# off with the initialiser).
METHOD_TAIL = re.compile(r'(?:\s|&|\b(?:const|volatile|noexcept|override|final|throw)\b)*'
                         r'(?:->.*)?', re.S)
# A pointer to a function or member function, '(*Name)(parameters)' and
# what may follow it.
POINTER_DECLARATOR = re.compile(r'\(\s*(?:\w+\s*::\s*)*[*&]\s*(?:const\s*)?(\w+)\s*\)'
                                r'\s*\(.*\)\s*(?:\b(?:const|noexcept)\b|\s)*', re.S)


def parenthesised_names(pieces, class_name):
    """Names declared by a statement with a '(' before any initialiser:
    function pointers are members, methods are none; anything else (a
    pointer to an array, an array of function pointers, a member made by a
    macro) is unreadable."""
    first = pieces[0]
    open_at = first_paren(first)
    inner = first[open_at + 1:matching(first, open_at)]
    if re.match(r'\s*(?:\w+\s*::\s*)*[*&]', inner):
        names = []
        for index, piece in enumerate(pieces):
            piece = split_top(piece, '=')[0]
            if index == 0:
                if not IDENT.search(piece[:open_at]):
                    raise Unreadable(piece)
                piece = piece[open_at:]
            found = POINTER_DECLARATOR.fullmatch(piece.strip())
            if not found:
                raise Unreadable(piece)
            names.append(found.group(1))
        return names
    head = split_top(first, '=')[0]
    words = IDENT.findall(head[:open_at])
    tail = outside(head[matching(head, open_at) + 1:], '(')
    if len(pieces) > 1 or not words or not METHOD_TAIL.fullmatch(tail) or (
            len(words) < 2 and words[-1] != class_name):
        raise Unreadable(first)  # e.g. TYPE_MACRO(int) Counts or DECLARE(Foo)
    return []  # a method, constructor or destructor


def declarator_names(statement, first_has_type=True, class_name=''):
    """Names of the data members one statement declares (none for a method,
    a static member, a type or a friend). Unreadable is raised for a
    declaration this reader does not know."""
    s = ACCESS.sub(' ', statement).strip()
    s = re.sub(r'\[\[.*?\]\]', ' ', s)
    s = without_groups(without_groups(s, '__attribute__', ' '), 'alignas', ' ')
    s = without_groups(s, 'decltype', 'decltype ').strip()
    if not s:
        return []
    if re.match(r'(?:using|typedef|friend|template|namespace|static_assert)\b', s):
        return []
    if re.match(r'(?:struct|class|union)\s+\w+$', s) or re.search(r'\boperator\b', s):
        return []
    if re.match(r'enum\s+(?:class\s+|struct\s+)?\w+\s*(?::.*)?$', s, re.S):
        return []  # an enum declared ahead of its definition
    s = without_template_arguments(s)
    if re.search(r'\bstatic\b', outside(split_top(s, '=')[0])):
        return []  # a static member, 'inline static' or 'const static' too
    pieces = split_top(s, ',')
    if first_has_type and first_paren(split_top(pieces[0], '=')[0]) >= 0:
        return parenthesised_names(pieces, class_name)
    names = []
    for index, piece in enumerate(pieces):
        declarator = outside(split_top(piece, '=')[0], '[{')
        if '(' in declarator:
            raise Unreadable(piece)
        bits = re.split(r'(?<!:):(?!:)', declarator)
        words = IDENT.findall(re.sub(r'(?:\w+\s*::\s*)+(?=\w)', '', bits[0]))
        if index == 0 and first_has_type:
            if len(bits) > 1 and (len(words) < 2 or all(w in TYPE_WORDS for w in words)):
                continue  # no name: an unnamed bit-field
            if len(words) < 2:
                raise Unreadable(piece)  # a name without a type: a macro
            names.append(words[-1])
        elif words:
            names.append(words[-1])
    return names


def statement_end(text, i):
    """The index of the ';' that ends the statement going on at i."""
    end = first_outside(text, i, ';', '([{')
    return len(text) if end < 0 else end


def members_of_body(body, prefix='', class_name='', where=None):
    """The data member names of a class body in order; members of unnamed
    nested structs and unions are named 'Outer.member'. where is the text
    the body stands in and its offset there, for the line of an error."""
    source, offset = where or (body, 0)

    def names_of(statement, start, **options):
        try:
            return [prefix + name for name in
                    declarator_names(statement, class_name=class_name, **options)]
        except Unreadable:
            at = offset + start + len(statement) - len(statement.lstrip())
            raise Unreadable('%d: %s: cannot read the declaration %r'
                             % (source.count('\n', 0, at) + 1, class_name,
                                ' '.join(statement.split())))

    names = []
    text = []
    start = 0
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c == ';':
            names += names_of(''.join(text), start)
            text = []
            i += 1
            start = i
        elif c == '(' or c == '[':
            close = matching(body, i)
            text.append(body[i:close + 1])
            i = close + 1
        elif c == '{':
            close = matching(body, i)
            head = ACCESS.sub(' ', ''.join(text)).strip()
            nested = NESTED_TYPE.match(head)
            if nested and '(' not in head and '=' not in head:
                end = statement_end(body, close + 1)
                declared = [name[len(prefix):] for name in
                            names_of(body[close + 1:end], close + 1, first_has_type=False)]
                kind, type_name = nested.group(1), nested.group(2)
                inner = (body[i + 1:close], class_name, (source, offset + i + 1))
                if re.match(r'(?:typedef|static)\b', head):
                    pass  # a type name or a static member
                elif kind == 'enum':
                    names += [prefix + name for name in declared]
                elif declared:
                    for name in declared:
                        names += members_of_body(inner[0], prefix + name + '.', *inner[1:])
                elif not type_name:
                    names += members_of_body(inner[0], prefix, *inner[1:])
                # A named nested type without a declarator is a type only.
                text = []
                i = end + 1
                start = i
            elif '=' in outside(head) or '(' not in head:
                text.append(body[i:close + 1])  # a brace initialiser
                i = close + 1
            else:
                # A function body, after an initialiser list whose members
                # may themselves be braced: skip to the last block.
                i = close + 1
                while True:
                    while i < n and body[i].isspace():
                        i += 1
                    if i < n and body[i] == ',':
                        while i < n and body[i] != '{':
                            i = matching(body, i) + 1 if body[i] in '([' else i + 1
                    if i < n and body[i] == '{':
                        i = matching(body, i) + 1
                        continue
                    break
                if i < n and body[i] == ';':
                    i += 1
                text = []
                start = i
        else:
            text.append(c)
            i += 1
    names += names_of(''.join(text), start)
    return names


def data_members(header_text, class_name):
    """The data members of class_name; Unreadable names the line of a
    declaration the reader cannot make out."""
    text = strip_comments(header_text)
    body, offset = class_body(text, class_name)
    return members_of_body(body, '', class_name, (text, offset))


# --- The list of members ---------------------------------------------------

def read_list(path):
    """{class: (header, lister functions, {member: (line number, kind, note)})}
    in file order; kind is 'listed' or 'left out'."""
    classes = {}
    current = None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip()
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            block = re.match(r'\[([\w:]+)\]\s+(\S+)((?:\s+\w+)+)$', line)
            if block:
                current = block.group(1)
                if current in classes:
                    raise ValueError('%s:%d: %s named twice' % (path, number, current))
                classes[current] = (block.group(2), block.group(3).split(), {})
                continue
            entry = re.match(r'\s*([\w.]+)\s+(listed\b|left out:)\s*(.*)$', line)
            if not entry or current is None:
                raise ValueError('%s:%d: not "[Class] header ListFunction...", "Member listed" '
                                 'or "Member left out: reason": %r' % (path, number, line))
            member, kind, note = entry.groups()
            kind = kind.rstrip(':')
            if kind == 'left out' and not note:
                raise ValueError('%s:%d: %s left out without a reason' % (path, number, member))
            if member in classes[current][2]:
                raise ValueError('%s:%d: %s::%s named twice' % (path, number, current, member))
            classes[current][2][member] = (number, kind, note)
    return classes


def lister_sources(root):
    folder = os.path.join(root, 'tests', 'state')
    text = ''
    for name in sorted(os.listdir(folder)):
        if name.endswith(('.cpp', '.h')):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                text += strip_comments(f.read())
    return text


def function_bodies(text, name):
    """The bodies of every definition of the function name in text (its
    overloads and template too); calls and declarations have none."""
    bodies = []
    for call in re.finditer(r'\b%s\s*\(' % re.escape(name), text):
        close = matching(text, call.end() - 1)
        after = re.match(r'\s*(?:const\s*)?(?:noexcept\s*)?\{', text[close + 1:])
        if after:
            start = close + 1 + after.end()
            bodies.append(text[start:matching(text, start - 1)])
    return bodies


def check(root, list_path):
    """What is wrong with the list against the headers under root."""
    problems = []
    listers = lister_sources(root)
    list_name = os.path.relpath(list_path, root)
    for class_name, (header, functions, entries) in read_list(list_path).items():
        with open(os.path.join(root, header), encoding='utf-8') as f:
            try:
                members = data_members(f.read(), class_name.split('::')[-1])
            except Unreadable as error:
                problems.append('%s:%s' % (header, error))
                continue
        if not members:
            problems.append('%s (%s): no data members found' % (class_name, header))
        for member in members:
            if member not in entries:
                problems.append(
                    '%s::%s (%s) is not in %s: list it in the state lister and name it '
                    'listed, or name it left out with the reason'
                    % (class_name, member, header, list_name))
        bodies = ''
        for function in functions:
            found = function_bodies(listers, function)
            if not found:
                problems.append('%s: %s names %s, which no source in tests/state defines'
                                % (list_name, class_name, function))
            bodies += '\n'.join(found)
        for member, (number, kind, _) in entries.items():
            if member not in members:
                problems.append('%s:%d: %s::%s is no data member of %s any more'
                                % (list_name, number, class_name, member, header))
            elif kind == 'listed' and not re.search(
                    r'(?:\.|->)\s*%s\b' % r'\s*\.\s*'.join(member.split('.')), bodies):
                problems.append('%s:%d: %s::%s is called listed, but %s never reads it'
                                % (list_name, number, class_name, member,
                                   ' or '.join(functions)))
    return problems


# --- Tests -----------------------------------------------------------------

class ParserTest(unittest.TestCase):
    CASES = [
        ('methods, statics, comments and access words are no members', '''
            class A {
            public:
                A() : X(0), Y{1} { Init(); }
                explicit A(int x);
                virtual ~A() = default;
                void Init();
                void Done() const noexcept override;
                auto Size() const -> int;
                int Get() const { return X; }
                bool operator<(const A &o) const;
                static int Count;
                static constexpr int Limit = 4;
                void Notice(const char *f, ...) __attribute__((format(printf, 2, 3)));
                template <typename F> void Each(F f) const { f(X); }
                friend class B;
                // int Commented;
                /* int Blocked; */
            private:
                int X = 0;
                int Y;
            };''', 'A', ['X', 'Y']),
        ('bit-fields, named and unnamed, and several declarators', '''
            struct A {
                unsigned Burning : 1;
                unsigned : 3;
                unsigned Hidden : 1, Other : 2;
                int X = 0, Y = 0;
                CUnit *P = nullptr, **Q;
                unsigned char Marks[PlayerMax] = {};
                int Braced{3};
            };''', 'A', ['Burning', 'Hidden', 'Other', 'X', 'Y', 'P', 'Q', 'Marks', 'Braced']),
        ('template and function-pointer members', '''
            struct A {
                std::vector<std::pair<int, int>> Pairs;
                std::map<int, std::string> Names = {};
                void (*Hook)(const CUnit &unit, int n);
                std::function<void(int)> Call;
                const std::vector<SDL_Color> *Colors = nullptr;
            };''', 'A', ['Pairs', 'Names', 'Hook', 'Call', 'Colors']),
        ('nested types: unnamed ones hold members, named ones are types', '''
            class A {
                enum Kind { One, Two };
                struct Inner { int Hidden; };
                union {
                    void *Ptr;
                    int Int;
                } Arg1 = {nullptr};
                struct {
                    unsigned char Length;
                    char Path[28];
                } Move, Other;
                union { int Shared; long Wide; };
                Kind How = One;
                Inner Held;
            };''', 'A', ['Arg1.Ptr', 'Arg1.Int', 'Move.Length', 'Move.Path',
                         'Other.Length', 'Other.Path', 'Shared', 'Wide', 'How', 'Held']),
        ('the one definition is found among forward declarations', '''
            class CUnit;
            class CUnitType { int NotThis; };
            struct CUnit final : public Base
            {
                int This;
            };
            void Use(class CUnit *unit);''', 'CUnit', ['This']),
        ('elaborated enums, decltype, digit separators, several function pointers', '''
            struct A {
                enum class Kind : int;
                enum Kind How = One;
                decltype(How) Again;
                int Big = 1'000;
                int Hidden = 0x2'0;
                char Quote = '\\'', Letter = u8'b';
                void (*Before)(int), (*After)(int) = nullptr;
                inline static int Count = 0;
                const static int Limit = 1;
                std::uint8_t : 3;
            };''', 'A', ['How', 'Again', 'Big', 'Hidden', 'Quote', 'Letter', 'Before', 'After']),
    ]

    def test_declarations_it_cannot_read_name_their_line(self):
        cases = [
            'int (*Corners)[4];',                # a pointer to an array
            'void (*Hooks[4])(int);',            # an array of function pointers
            'void (*Ok)(int), (*Hooks[2])(int);',
            'PLAYER_ARRAY(int) Counts;',         # members made by macros
            'DECLARE_MEMBER(Foo);',
            'DECLARE_MEMBERS;',
        ]
        for declaration in cases:
            with self.subTest(declaration):
                text = 'struct A {\n\tint X;\n\t%s\n\tint Y;\n};' % declaration
                message = '3: A: cannot read the declaration %r' % declaration.rstrip(';')
                with self.assertRaisesRegex(Unreadable, re.escape(message)):
                    data_members(text, 'A')

    def test_data_members(self):
        for what, text, name, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(data_members(text, name), expected)

    def test_bad_list_lines_are_reported(self):
        cases = [
            ('Refs listed\n', 'not "[Class] header'),
            ('[A] a.h\nRefs listed\n', 'not "[Class] header'),  # no lister function
            ('[A] a.h ListA\nRefs left out:\n', 'without a reason'),
            ('[A] a.h ListA\nRefs listed\nRefs listed\n', 'named twice'),
            ('[A] a.h ListA\n[A] a.h ListB\n', 'named twice'),
            ('[A] a.h ListA\nRefs maybe\n', 'not "[Class] header'),
        ]
        for text, message in cases:
            with self.subTest(text), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, 'list.txt')
                with open(path, 'w') as f:
                    f.write(text)
                with self.assertRaisesRegex(ValueError, re.escape(message)):
                    read_list(path)


class ListedMembersTest(unittest.TestCase):
    def test_every_member_is_accounted_for(self):
        problems = check(SOURCE, LIST_FILE)
        if problems:
            self.fail('\n' + '\n'.join(problems))

    def test_a_member_that_changes_no_size_still_fails(self):
        """Members added where the layout has room (padding, a bit-field
        word's free bits), a listed member that is renamed, a member called
        listed that only another record's lister reads, a lister function
        that is not there and a declaration the reader cannot make out."""
        listed = os.path.join('tests', 'state', 'listed_members.txt')
        cases = [
            ([('src/unit/unit.h', 'bool CacheMark = false;',
               'bool CacheMark = false;\n\tbool ExtraFlag;')], ['CUnit::ExtraFlag ']),
            ([('src/unit/unit.h', 'unsigned Burning : 1;',
               'unsigned Burning : 1;\n\tunsigned Hidden2 : 1;')], ['CUnit::Hidden2 ']),
            ([('src/orders/order.h', 'int Arg2 = 0;', 'int Arg2 = 0;\n\tint Arg3;')],
             ['COrder::Arg3 ']),
            ([('src/kestrovan/player.h', 'int Team = 0;', 'int Side = 0;')],
             ['CPlayer::Side ', 'CPlayer::Team is no data member']),
            # ListUnit and ListMissile read a Frame, ListField reads none.
            ([('src/map/map.h', 'unsigned short Tile = 0;',
               'int Frame = 0;\n\tunsigned short Tile = 0;'),
              (listed, 'ListField\nTile ', 'ListField\nFrame listed\nTile ')],
             ['CMapField::Frame is called listed, but ListField never reads it']),
            ([(listed, 'src/map/map.h ListField\n', 'src/map/map.h ListFields\n')],
             ['CMapField names ListFields, which no source'] +
             ['CMapField::%s is called listed, but ListFields' % member for member in
              ('Tile', 'SeenTile', 'Flags', 'Cost', 'Value', 'Visible', 'VisCloak',
               'Radar', 'RadarJammer', 'UnitCache')]),
            ([('src/map/map.h', 'unsigned char Cost = 0;',
               'unsigned char Cost = 0;\n\tint (*Corners)[4];')],
             ["src/map/map.h:53: CMapField: cannot read the declaration 'int (*Corners)[4]'"]),
        ]
        headers = {header for header, _, _ in read_list(LIST_FILE).values()}
        for edits, expected in cases:
            with self.subTest(edits[-1][2]), tempfile.TemporaryDirectory() as root:
                for name in headers:
                    os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                    shutil.copy(os.path.join(SOURCE, name), os.path.join(root, name))
                shutil.copytree(HERE, os.path.join(root, 'tests', 'state'), dirs_exist_ok=True)
                for name, old, new in edits:
                    path = os.path.join(root, name)
                    with open(path, encoding='utf-8') as f:
                        text = f.read()
                    self.assertEqual(text.count(old), 1, old)
                    with open(path, 'w', encoding='utf-8') as f:
                        f.write(text.replace(old, new))
                problems = check(root, os.path.join(root, listed))
                self.assertEqual(len(problems), len(expected), problems)
                for problem, words in zip(problems, expected):
                    self.assertIn(words, problem)


if __name__ == '__main__':
    unittest.main(argv=sys.argv)

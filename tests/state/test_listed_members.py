#!/usr/bin/env python3
"""Every data member of every record the state lister walks is accounted for.

listed_members.txt beside this file names, class by class, each data member
of the records that game_state.cpp lists: as listed, or as left out with the
reason. This test reads the class bodies from the headers and fails for a
member the file does not name (whatever its size: a member added into
padding or into an existing bit-field word too), for an entry that names no
member any more, and for a member called listed that the lister sources
never read.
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
            i = n if j < 0 else j + 2
            out.append(' ')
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
    """The body (between the braces) of the one definition of class name."""
    pattern = (r'\b(?:class|struct|union)\s+%s\s*(?:final\s*)?(?::[^;{()]*)?\{'
               % re.escape(name))
    found = list(re.finditer(pattern, text))
    if len(found) != 1:
        raise ValueError('%d definitions of %s' % (len(found), name))
    start = found[0].end() - 1
    return text[start + 1:matching(text, start)]


ACCESS = re.compile(r'\b(?:public|private|protected)\s*:(?!:)')
NESTED_TYPE = re.compile(r'^(?:typedef\s+|static\s+)*(struct|union|class|enum)\b'
                         r'(?:\s+(?:class|struct)\b)?\s*(\w+)?')
IDENT = re.compile(r'[A-Za-z_]\w*')
FUNCTION_POINTER = re.compile(r'\(\s*(?:\w+\s*::\s*)*[*&]\s*(?:const\s*)?(\w+)\s*\)\s*\(')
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


def declarator_names(statement, first_has_type=True):
    """Names of the data members one statement declares (none for a method,
    a static member, a type or a friend)."""
    s = ACCESS.sub(' ', statement).strip()
    s = re.sub(r'\[\[.*?\]\]|\b__attribute__\s*\(\(.*?\)\)|\balignas\s*\([^)]*\)', ' ', s).strip()
    if not s:
        return []
    if re.match(r'(?:static|using|typedef|friend|template|namespace|static_assert|enum)\b', s):
        return []
    if re.match(r'(?:struct|class|union)\s+\w+$', s) or re.search(r'\boperator\b', s):
        return []
    s = without_template_arguments(s)
    head = split_top(s, '=')[0]
    if '(' in head:
        pointer = FUNCTION_POINTER.search(head)
        return [pointer.group(1)] if pointer else []
    names = []
    for index, piece in enumerate(split_top(s, ',')):
        piece = outside(split_top(piece, '=')[0], '[{')
        bits = re.split(r'(?<!:):(?!:)', piece)
        words = IDENT.findall(bits[0])
        if index == 0 and first_has_type:
            if len(words) < 2 or (len(bits) > 1 and all(w in TYPE_WORDS for w in words)):
                continue  # no name: an unnamed bit-field
            names.append(words[-1])
        elif words:
            names.append(words[-1])
    return names


def statement_end(text, i):
    """The index of the ';' that ends the statement going on at i."""
    while i < len(text):
        if text[i] in '([{':
            i = matching(text, i) + 1
        elif text[i] == ';':
            return i
        else:
            i += 1
    return len(text)


def members_of_body(body, prefix=''):
    """The data member names of a class body in order; members of unnamed
    nested structs and unions are named 'Outer.member'."""
    names = []
    text = []
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c == ';':
            names += [prefix + name for name in declarator_names(''.join(text))]
            text = []
            i += 1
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
                declared = declarator_names(body[close + 1:end], first_has_type=False)
                kind, type_name = nested.group(1), nested.group(2)
                if re.match(r'(?:typedef|static)\b', head):
                    pass  # a type name or a static member
                elif kind == 'enum':
                    names += [prefix + name for name in declared]
                elif declared:
                    for name in declared:
                        names += members_of_body(body[i + 1:close], prefix + name + '.')
                elif not type_name:
                    names += members_of_body(body[i + 1:close], prefix)
                # A named nested type without a declarator is a type only.
                text = []
                i = end + 1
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
        else:
            text.append(c)
            i += 1
    names += [prefix + name for name in declarator_names(''.join(text))]
    return names


def data_members(header_text, class_name):
    return members_of_body(class_body(strip_comments(header_text), class_name))


# --- The list of members ---------------------------------------------------

def read_list(path):
    """{class: (header, {member: (line number, kind, note)})} in file order;
    kind is 'listed' or 'left out'."""
    classes = {}
    current = None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip()
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            block = re.match(r'\[([\w:]+)\]\s+(\S+)$', line)
            if block:
                current = block.group(1)
                if current in classes:
                    raise ValueError('%s:%d: %s named twice' % (path, number, current))
                classes[current] = (block.group(2), {})
                continue
            entry = re.match(r'\s*([\w.]+)\s+(listed\b|left out:)\s*(.*)$', line)
            if not entry or current is None:
                raise ValueError('%s:%d: not "[Class] header", "Member listed" or '
                                 '"Member left out: reason": %r' % (path, number, line))
            member, kind, note = entry.groups()
            kind = kind.rstrip(':')
            if kind == 'left out' and not note:
                raise ValueError('%s:%d: %s left out without a reason' % (path, number, member))
            if member in classes[current][1]:
                raise ValueError('%s:%d: %s::%s named twice' % (path, number, current, member))
            classes[current][1][member] = (number, kind, note)
    return classes


def lister_sources(root):
    folder = os.path.join(root, 'tests', 'state')
    text = ''
    for name in sorted(os.listdir(folder)):
        if name.endswith(('.cpp', '.h')):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                text += strip_comments(f.read())
    return text


def check(root, list_path):
    """What is wrong with the list against the headers under root."""
    problems = []
    listers = lister_sources(root)
    list_name = os.path.relpath(list_path, root)
    for class_name, (header, entries) in read_list(list_path).items():
        with open(os.path.join(root, header), encoding='utf-8') as f:
            members = data_members(f.read(), class_name.split('::')[-1])
        if not members:
            problems.append('%s (%s): no data members found' % (class_name, header))
        for member in members:
            if member not in entries:
                problems.append(
                    '%s::%s (%s) is not in %s: list it in the state lister and name it '
                    'listed, or name it left out with the reason'
                    % (class_name, member, header, list_name))
        for member, (number, kind, _) in entries.items():
            if member not in members:
                problems.append('%s:%d: %s::%s is no data member of %s any more'
                                % (list_name, number, class_name, member, header))
            elif kind == 'listed' and not re.search(
                    r'(?:\.|->)\s*%s\b' % r'\s*\.\s*'.join(member.split('.')), listers):
                problems.append('%s:%d: %s::%s is called listed, but no lister source '
                                'reads it' % (list_name, number, class_name, member))
    return problems


# --- Tests -----------------------------------------------------------------

class ParserTest(unittest.TestCase):
    CASES = [
        ('methods, statics, comments and access words are no members', '''
            class A {
            public:
                A() : X(0), Y{1} { Init(); }
                void Init();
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
    ]

    def test_data_members(self):
        for what, text, name, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(data_members(text, name), expected)

    def test_bad_list_lines_are_reported(self):
        cases = [
            ('Refs listed\n', 'not "[Class] header"'),
            ('[A] a.h\nRefs left out:\n', 'without a reason'),
            ('[A] a.h\nRefs listed\nRefs listed\n', 'named twice'),
            ('[A] a.h\nRefs maybe\n', 'not "[Class] header"'),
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
        word's free bits) and a listed member that is renamed."""
        cases = [
            ('src/unit/unit.h', 'bool CacheMark = false;',
             'bool CacheMark = false;\n\tbool ExtraFlag;', ['CUnit::ExtraFlag ']),
            ('src/unit/unit.h', 'unsigned Burning : 1;',
             'unsigned Burning : 1;\n\tunsigned Hidden2 : 1;', ['CUnit::Hidden2 ']),
            ('src/orders/order.h', 'int Arg2 = 0;', 'int Arg2 = 0;\n\tint Arg3;',
             ['COrder::Arg3 ']),
            ('src/kestrovan/player.h', 'int Team = 0;', 'int Side = 0;',
             ['CPlayer::Side ', 'CPlayer::Team is no data member']),
        ]
        headers = {header for header, _ in read_list(LIST_FILE).values()}
        for header, old, new, expected in cases:
            with self.subTest(new), tempfile.TemporaryDirectory() as root:
                for name in headers:
                    os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                    shutil.copy(os.path.join(SOURCE, name), os.path.join(root, name))
                shutil.copytree(HERE, os.path.join(root, 'tests', 'state'), dirs_exist_ok=True)
                path = os.path.join(root, header)
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                self.assertEqual(text.count(old), 1, old)
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text.replace(old, new))
                problems = check(root, os.path.join(root, 'tests', 'state', 'listed_members.txt'))
                self.assertEqual(len(problems), len(expected), problems)
                for problem, words in zip(problems, expected):
                    self.assertIn(words, problem)


if __name__ == '__main__':
    unittest.main(argv=sys.argv)

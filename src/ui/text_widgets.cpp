// UTF-8 editing in the text field and the text box.
#include "ui/text_widgets.h"

#include <algorithm>

#include <guichan/font.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>

#include "kestrovan/util.h"
#include "ui/widget_keys.h"

namespace {

// The control keys the text widgets know (the keyboard gives them with
// Control held).
constexpr int ControlA = 1;
// Each value is the letter's place in the alphabet: E is the 5th, V the 22nd.
constexpr int ControlE = 5;
constexpr int ControlH = 8;
constexpr int ControlU = 21;
constexpr int ControlV = 22;

// The end of the character at pos, never past the text.
int CharacterEnd(const std::string &text, int pos)
{
	return std::min(Utf8NextIndex(text, pos), static_cast<int>(text.size()));
}

} // namespace

// Reads the clipboard and hands its bytes to press one by one; false when
// there is nothing to read.
template <class Press> static bool PasteKeys(Press press)
{
	std::string clip;
	if (ReadClipboard(clip) < 0) {
		return false;
	}
	for (const char c : PastableBytes(clip)) {
		// The cast keeps bytes from 128 up positive where char is signed: 0xC3 becomes 195, not
		// -61.
		press(static_cast<unsigned char>(c));
	}
	return true;
}

int Utf8CharStartAtOrAfter(const std::string &row, int i)
{
	if (i < 0) {
		return 0;
	}
	const int len = static_cast<int>(row.size());
	// UTF-8 continuation bytes have the form 10xxxxxx. In the bytes 61 C3 A9, index 2 is inside
	// the second character and moves on to 3, the end.
	while (i < len && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) {
		++i;
	}
	return std::min(i, len);
}

std::string PastableBytes(const std::string &text)
{
	std::string keys;
	for (const char c : text) {
		const unsigned char byte = static_cast<unsigned char>(c);
		// Line breaks are dropped, so several lines are pasted as one. Dropping control bytes also
		// keeps a pasted 22 from acting as Control-V and starting another paste.
		if (byte >= 32 || byte == '\t') {
			keys += c;
		}
	}
	return keys;
}

bool TextField::keyPress(int key)
{
	const int len = static_cast<int>(mText.size());
	// Works on a clamped copy, as the stored caret may lie beyond a text that has become shorter.
	const int caret = std::min(static_cast<int>(mCaretPosition), len);
	if (key == gcn::Key::LEFT && caret > 0) {
		mCaretPosition = static_cast<unsigned>(std::max(0, Utf8PrevIndex(mText, caret)));
	} else if (key == gcn::Key::RIGHT && caret < len) {
		mCaretPosition = static_cast<unsigned>(CharacterEnd(mText, caret));
	} else if (key == gcn::Key::DELETE && caret < len) {
		mText.erase(caret, CharacterEnd(mText, caret) - caret);
	} else if ((key == gcn::Key::BACKSPACE || key == ControlH) && caret > 0) {
		// Removes a whole character: with the caret at 3 behind a two-byte one, p is 1 and two
		// bytes go.
		const int p = std::max(0, Utf8PrevIndex(mText, caret));
		mText.erase(p, caret - p);
		mCaretPosition = static_cast<unsigned>(p);
	} else if (key == gcn::Key::ENTER) {
		distributeActionEvent();
	} else if (key == gcn::Key::HOME || key == ControlA) {
		mCaretPosition = 0;
	} else if (key == gcn::Key::END || key == ControlE) {
		mCaretPosition = static_cast<unsigned>(len);
	} else if (key == ControlU) {
		setText("");
	} else if (key == ControlV) {
		return Paste();
	} else if (IsCharacterKey(key)) {
		mText.insert(caret, KeyValueToUtf8(key));
		// Steps over all bytes of the new character, so the caret does not end up inside it.
		mCaretPosition = static_cast<unsigned>(CharacterEnd(mText, caret));
	} else {
		return false;
	}
	return true;
}

bool TextField::Paste()
{
	return PasteKeys([this](int key) { keyPress(key); });
}

void TextField::keyPressed(gcn::KeyEvent &keyEvent)
{
	if (keyPress(keyEvent.getKey().getValue())) {
		keyEvent.consume();
	}
	fixScroll();
}

void TextField::mousePressed(gcn::MouseEvent &mouseEvent)
{
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		// The mouse position counts from the visible edge; adding the scrolled distance makes it a
		// position in the whole text.
		const int at = getFont()->getStringIndexAt(mText, mouseEvent.getX() + mXScroll);
		mCaretPosition = static_cast<unsigned>(std::clamp(at, 0, static_cast<int>(mText.size())));
		fixScroll();
	} else if (mouseEvent.getButton() == gcn::MouseEvent::MIDDLE) {
		Paste();
		fixScroll();
	}
}

void TextBox::ClampCaret()
{
	// The caret must always have a row to stand in. With no rows the clamp below would have an
	// upper limit of -1, below its lower one.
	if (mTextRows.empty()) {
		mTextRows.emplace_back();
	}
	mCaretRow = std::clamp(mCaretRow, 0, static_cast<int>(mTextRows.size()) - 1);
	// Comes after the row is settled, since that row's length is the limit.
	mCaretColumn = std::clamp(mCaretColumn, 0, static_cast<int>(mTextRows[mCaretRow].size()));
}

void TextBox::setCaretColumn(int column)
{
	ClampCaret();
	const std::string &row = mTextRows[mCaretRow];
	column = std::clamp(column, 0, static_cast<int>(row.size()));
	// A column inside a multi-byte character moves forward to the next character's start, so that
	// edits do not split it.
	mCaretColumn = Utf8CharStartAtOrAfter(row, column);
}

void TextBox::setCaretRow(int row)
{
	ClampCaret();
	mCaretRow = std::clamp(row, 0, static_cast<int>(mTextRows.size()) - 1);
	// Fits the old column to the new row: from column 8 into a row of 3 bytes it becomes 3.
	setCaretColumn(mCaretColumn);
}

void TextBox::setCaretRowColumn(int row, int column)
{
	setCaretRow(row);
	setCaretColumn(column);
}

int TextBox::RowsPerPage() const
{
	const int fontHeight = getFont()->getHeight();
	// Inside a parent the visible area counts, not the box's own height, which follows its text.
	const int height = getParent() ? getParent()->getChildrenArea().height : getHeight();
	return fontHeight > 0 ? height / fontHeight : 0;
}

bool TextBox::keyPress(int key)
{
	// Has to run before the reference below is taken, because it may add a row and move the others
	// in memory.
	ClampCaret();
	std::string &row = mTextRows[mCaretRow];
	const int len = static_cast<int>(row.size());
	const int rows = static_cast<int>(mTextRows.size());
	const int column = mCaretColumn;
	if (key == gcn::Key::LEFT) {
		// A negative index means the caret is at the row's start; it then goes to the end of the
		// row above.
		const int p = Utf8PrevIndex(row, column);
		if (p >= 0) {
			mCaretColumn = p;
		} else if (mCaretRow > 0) {
			--mCaretRow;
			mCaretColumn = static_cast<int>(mTextRows[mCaretRow].size());
		}
	} else if (key == gcn::Key::RIGHT) {
		// At the row's end the next index lies beyond len, which sends the caret to the next row,
		// or leaves it at the end of the last.
		const int n = Utf8NextIndex(row, column);
		if (n <= len) {
			mCaretColumn = n;
		} else if (mCaretRow + 1 < rows) {
			++mCaretRow;
			mCaretColumn = 0;
		} else {
			mCaretColumn = len;
		}
	} else if (key == gcn::Key::DOWN || key == gcn::Key::UP) {
		setCaretRow(mCaretRow + (key == gcn::Key::DOWN ? 1 : -1));
	} else if (key == gcn::Key::HOME) {
		mCaretColumn = 0;
	} else if (key == gcn::Key::END) {
		mCaretColumn = len;
	} else if (key == gcn::Key::ENTER && mEditable) {
		// The tail is copied and cut off first, because the insert can move the rows and leave the
		// reference row invalid.
		std::string rest = row.substr(column);
		row.erase(column);
		mTextRows.insert(mTextRows.begin() + mCaretRow + 1, rest);
		++mCaretRow;
		mCaretColumn = 0;
	} else if (key == gcn::Key::BACKSPACE && column != 0 && mEditable) {
		const int p = std::max(0, Utf8PrevIndex(row, column));
		row.erase(p, column - p);
		mCaretColumn = p;
	} else if (key == gcn::Key::BACKSPACE && mCaretRow > 0 && mEditable) {
		std::string &previous = mTextRows[mCaretRow - 1];
		// Taken before the rows are joined: "de" appended to "abc" leaves the caret at 3, between
		// the two parts.
		const int joint = static_cast<int>(previous.size());
		previous += row;
		mTextRows.erase(mTextRows.begin() + mCaretRow);
		--mCaretRow;
		mCaretColumn = joint;
	} else if (key == gcn::Key::DELETE && column < len && mEditable) {
		row.erase(column, CharacterEnd(row, column) - column);
	} else if (key == gcn::Key::DELETE && mCaretRow + 1 < rows && mEditable) {
		// At the row's end the next row is pulled up, and the caret stays where it is.
		row += mTextRows[mCaretRow + 1];
		mTextRows.erase(mTextRows.begin() + mCaretRow + 1);
	} else if (key == gcn::Key::PAGE_UP || key == gcn::Key::PAGE_DOWN) {
		// Zero when the font has no height; the page keys then keep the caret in its row.
		const int page = RowsPerPage();
		setCaretRow(mCaretRow + (key == gcn::Key::PAGE_DOWN ? page : -page));
	} else if (key == gcn::Key::TAB && mEditable) {
		row.insert(column, "    ");
		mCaretColumn = column + 4;
	} else if (key == ControlV && mEditable) {
		return Paste();
	} else if (IsCharacterKey(key) && mEditable) {
		row.insert(column, KeyValueToUtf8(key));
		mCaretColumn = CharacterEnd(row, column);
	} else {
		return false;
	}
	return true;
}

bool TextBox::Paste()
{
	return PasteKeys([this](int key) { keyPress(key); });
}

void TextBox::keyPressed(gcn::KeyEvent &keyEvent)
{
	if (keyPress(keyEvent.getKey().getValue())) {
		keyEvent.consume();
	}
	// The box is resized to the changed rows first, so that scrolling can reach a caret in a newly
	// added row.
	adjustSize();
	scrollToCaret();
}

void TextBox::mousePressed(gcn::MouseEvent &mouseEvent)
{
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		ClampCaret();
		const int fontHeight = getFont()->getHeight();
		// With a font 14 high, y 37 gives row 2, the third. A click below the text is limited to
		// the last row.
		const int row = fontHeight > 0 ? std::max(0, mouseEvent.getY() / fontHeight) : 0;
		mCaretRow = std::min(row, static_cast<int>(mTextRows.size()) - 1);
		const std::string &text = mTextRows[mCaretRow];
		mCaretColumn = std::clamp(getFont()->getStringIndexAt(text, mouseEvent.getX()), 0,
		                          static_cast<int>(text.size()));
	} else if (mouseEvent.getButton() == gcn::MouseEvent::MIDDLE) {
		Paste();
		adjustSize();
		scrollToCaret();
	}
}

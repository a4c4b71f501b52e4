// The toolkit's text field and text box editing UTF-8 text by whole
// characters: the caret steps over a character's bytes, Backspace and
// Delete remove all of them, and typed keys are inserted as UTF-8.
#pragma once

#include <string>

#include <guichan/widgets/textbox.hpp>
#include <guichan/widgets/textfield.hpp>

// 0 for a negative i; otherwise the first index from i on whose byte starts
// a character, the row's length when there is none.
int Utf8CharStartAtOrAfter(const std::string &row, int i);
// The bytes of a pasted text that go in as keys, one key per byte: no
// control bytes but Tab (a pasted Control-V would paste again).
std::string PastableBytes(const std::string &text);

// A one-line text field.
class TextField : public gcn::TextField
{
public:
	TextField() = default;
	explicit TextField(const std::string &text) : gcn::TextField(text) {}

	// Whether the field used the key; an unused key goes on to the hot keys.
	bool keyPress(int key);
	void keyPressed(gcn::KeyEvent &keyEvent) override;
	// Left puts the caret at the character under the pointer, middle pastes.
	void mousePressed(gcn::MouseEvent &mouseEvent) override;

private:
	bool Paste();
};

// A multi-line text box.
class TextBox : public gcn::TextBox
{
public:
	TextBox() = default;
	explicit TextBox(const std::string &text) : gcn::TextBox(text) {}

	// Clamped to the caret row, then moved forward to a character start.
	void setCaretColumn(int column);
	// Clamped to the rows; the column lands on a character start of the row.
	void setCaretRow(int row);
	void setCaretRowColumn(int row, int column);

	// Whether the box used the key; an unused key goes on to the hot keys.
	bool keyPress(int key);
	void keyPressed(gcn::KeyEvent &keyEvent) override;
	// Left puts the caret at the character under the pointer, middle pastes.
	void mousePressed(gcn::MouseEvent &mouseEvent) override;

private:
	bool Paste();
	// Rows of the area the parent gives the box.
	int RowsPerPage() const;
	// The caret row and column inside the text (a script may set rows).
	void ClampCaret();
};

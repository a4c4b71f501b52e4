// A colour as four bytes, the layout of an SDL palette entry: the user
// interface's colours and the text colour sets are kept in this form.
#pragma once

class CColor
{
public:
	CColor() = default;
	CColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 0)
	    : R(r), G(g), B(b), A(a)
	{
	}

	// Display-only state.
	unsigned char R = 0;
	unsigned char G = 0;
	unsigned char B = 0;
	unsigned char A = 0;
};

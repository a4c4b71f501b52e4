// The open set of the A* search.
#include "pathfinder/open_set.h"

#include <cstdio>

void OpenSet::Resize(int capacity)
{
	Free();
	Capacity_ = capacity;
	// Four times the capacity: the entries drift towards the side that
	// moves, and go back to the middle only when they reach an end.
	BufSize_ = 4 * capacity;
	Buf_ = new Entry[BufSize_];
	Clear();
}

void OpenSet::Free()
{
	delete[] Buf_;
	Buf_ = nullptr;
	BufSize_ = Base_ = Size_ = Capacity_ = 0;
}

void OpenSet::ReportFull() const
{
	fprintf(stderr, "A* internal error: raise Open Set Max Size (current value %d)\n", Capacity_);
}

int OpenSet::Find(int x, int y) const
{
	const uint32_t field = uint32_t(x) | uint32_t(y) << 16;
	const Entry *e = Buf_ + Base_;
	for (int i = 0; i < Size_; ++i) {
		if (e[i].Field == field) {
			return i;
		}
	}
	return -1;
}

void OpenSet::Remove(int pos)
{
	Entry *e = Buf_ + Base_;
	if (pos < Size_ - 1 - pos) {
		memmove(e + 1, e, sizeof(Entry) * pos);
		++Base_;
	} else {
		memmove(e + pos, e + pos + 1, sizeof(Entry) * (Size_ - 1 - pos));
	}
	--Size_;
}

void OpenSet::Recentre()
{
	const int base = (BufSize_ - Size_) / 2;
	memmove(Buf_ + base, Buf_ + Base_, sizeof(Entry) * Size_);
	Base_ = base;
}

// The open set as one sorted array.
#include "pathfinder/sorted_open_set.h"

void SortedOpenSet::Resize(int capacity)
{
	Free();
	// Four times the capacity: the entries drift towards the side that
	// moves, and go back to the middle only when they reach an end.
	BufSize_ = 4 * capacity;
	Buf_ = new Entry[BufSize_];
	Clear();
}

void SortedOpenSet::Free()
{
	delete[] Buf_;
	Buf_ = nullptr;
	BufSize_ = Base_ = Size_ = 0;
}

int SortedOpenSet::Find(int index) const
{
	const Entry *e = Buf_ + Base_;
	for (int i = 0; i < Size_; ++i) {
		if (e[i].Index == index) {
			return i;
		}
	}
	return -1;
}

void SortedOpenSet::Remove(int pos)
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

void SortedOpenSet::Recentre()
{
	const int base = (BufSize_ - Size_) / 2;
	memmove(Buf_ + base, Buf_ + Base_, sizeof(Entry) * Size_);
	Base_ = base;
}

// The open set of the A* search: entries kept in decreasing priority, the
// cheapest last, with the fixed insertion rule for equal priorities. Game
// logic: every host must take the entries in the same order. The entries lie
// in the middle of a larger buffer, so an insertion or a removal moves the
// entries on its shorter side only.
#pragma once

#include <cstdint>
#include <cstring>

class OpenSet
{
public:
	struct Entry
	{
		uint32_t Field; // x in the low 16 bits, y in the high
		int Priority;

		int X() const { return int(Field & 0xffff); }
		int Y() const { return int(Field >> 16); }
	};

	// Room for capacity entries; a new size drops the entries.
	void Resize(int capacity);
	void Free();
	void Clear()
	{
		Size_ = 0;
		Base_ = BufSize_ / 2;
	}

	int Size() const { return Size_; }

	// Inserts the entry where the binary search puts it: before an entry of
	// equal priority that the search meets, so it is taken after that one.
	// False (with a message on standard error) when the set is full.
	bool Add(int x, int y, int priority)
	{
		if (Size_ + 1 >= Capacity_) {
			ReportFull();
			return false;
		}
		// lo moves up by mid - lo only, and by one when that is nothing; an
		// equal priority ends the search where it is met.
		const Entry *e = Buf_ + Base_;
		int lo = 0, hi = Size_;
		while (lo < hi) {
			const int mid = int(unsigned(lo + hi) / 2);
			const int p = e[mid].Priority;
			if (priority > p) {
				hi = mid;
			} else if (priority < p) {
				lo = mid + (mid == lo);
			} else {
				lo = mid;
				break;
			}
		}
		*OpenGap(lo) = Entry{uint32_t(x) | uint32_t(y) << 16, priority};
		++Size_;
		return true;
	}
	// Takes the last (cheapest) entry out.
	Entry TakeLast() { return Buf_[Base_ + --Size_]; }
	// The position of the entry of field (x, y), or -1.
	int Find(int x, int y) const;
	void Remove(int pos);

private:
	// Room for one more entry at position pos: the shorter side moves by
	// one place.
	Entry *OpenGap(int pos)
	{
		if (pos < Size_ - pos) {
			if (Base_ == 0) {
				Recentre();
			}
			Entry *e = Buf_ + Base_;
			memmove(e - 1, e, sizeof(Entry) * pos);
			--Base_;
		} else {
			if (Base_ + Size_ == BufSize_) {
				Recentre();
			}
			Entry *e = Buf_ + Base_;
			memmove(e + pos + 1, e + pos, sizeof(Entry) * (Size_ - pos));
		}
		return Buf_ + Base_ + pos;
	}
	void Recentre();
	void ReportFull() const;

	// The entries are Buf_[Base_ ... Base_ + Size_ - 1], inside a buffer
	// with room to grow at both ends.
	Entry *Buf_ = nullptr;
	int BufSize_ = 0;
	int Base_ = 0;
	int Size_ = 0;
	int Capacity_ = 0;
};

// The open set as one sorted array: entries kept in decreasing priority,
// the cheapest last, with the fixed insertion rule for equal priorities.
// Game logic: every host must take the entries in the same order. The
// entries lie in the middle of a larger buffer, so an insertion or a removal
// moves the entries on its shorter side only. OpenSet keeps the same order
// in runs of blocks and hands its entries to this array only when their
// priorities lie too far apart for its ring.
#pragma once

#include <cstdint>
#include <cstring>

class SortedOpenSet
{
public:
	struct Entry
	{
		uint32_t Field; // x in the low 16 bits, y in the high
		int Index;      // of the field's node
		int Priority;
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
	int Capacity() const { return BufSize_ / 4; }

	// Inserts the entry where the binary search puts it: before an entry of
	// equal priority that the search meets, so it is taken after that one.
	// The caller keeps the size below the capacity.
	void Add(uint32_t field, int index, int priority)
	{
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
		*OpenGap(lo) = Entry{field, index, priority};
		++Size_;
	}
	// Puts an entry after the others; its priority is at most the last's.
	void Append(uint32_t field, int index, int priority)
	{
		if (Base_ + Size_ == BufSize_) {
			Recentre();
		}
		Buf_[Base_ + Size_++] = Entry{field, index, priority};
	}
	// Takes the last (cheapest) entry out.
	Entry TakeLast() { return Buf_[Base_ + --Size_]; }
	// The position of the entry of the node, or -1.
	int Find(int index) const;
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

	// The entries are Buf_[Base_ ... Base_ + Size_ - 1], inside a buffer
	// with room to grow at both ends.
	Entry *Buf_ = nullptr;
	int BufSize_ = 0;
	int Base_ = 0;
	int Size_ = 0;
};

// The open set of the A* search: runs of linked entries in a table of
// priorities.
#include "pathfinder/open_set.h"

#include <algorithm>
#include <cstdio>
#include <limits>

void OpenSet::Resize(int capacity, int indices)
{
	Free();
	Capacity_ = capacity;
	Limit_ = capacity - 1;
	Rings_ = std::max(indices, 0);
	Links_.assign(size_t(Rings_) + Slots, Link{0, NotHeld});
	Fields_.assign(size_t(Rings_), 0);
	for (int s = 0; s < Slots; ++s) {
		Links_[size_t(Rings_ + s)] = Link{Rings_ + s, Rings_ + s};
		Runs_[s] = Run();
	}
	Clear();
}

void OpenSet::Free()
{
	Clear();
	Links_ = {};
	Fields_ = {};
	Rings_ = 0;
	Array_.Free();
	Sorted_ = false;
	Size_ = Capacity_ = Limit_ = 0;
}

void OpenSet::Clear()
{
	if (Sorted_) {
		Sorted_ = false;
		Array_.Clear();
	} else {
		for (int s = LowSlot_, left = Size_; left > 0; ++s) {
			if (Count_[s] > 0) {
				left -= Count_[s];
				EmptyRun(s);
			}
		}
	}
	Size_ = 0;
	// The next search's first priority places the table.
	Base_ = LowSlot_ = Window_ = 0;
	SumSlot_ = -1;
	Above_ = 0;
}

void OpenSet::EmptyRun(int slot)
{
	const int ring = Rings_ + slot;
	for (int node = Links_[size_t(ring)].Next; node != ring;) {
		const int next = Links_[size_t(node)].Next;
		Links_[size_t(node)].Prev = NotHeld;
		node = next;
	}
	Links_[size_t(ring)].Next = Links_[size_t(ring)].Prev = ring;
	Count_[slot] = 0;
	Runs_[slot] = Run();
}

void OpenSet::ReportFull() const
{
	fprintf(stderr, "A* internal error: raise Open Set Max Size (current value %d)\n", Capacity_);
}

void OpenSet::AddOutsideTable(Entry entry, int priority)
{
	const int size = Size_ - 1; // before this entry
	if (!Sorted_) {
		if (size == 0) {
			// An empty set holds only empty runs: the table starts anew.
			Base_ = priority;
			LowSlot_ = 0;
			Window_ = Slots;
			SumSlot_ = -1;
			Above_ = 1;
			Insert(entry, 0, 0, 0);
			return;
		}
		const long long slot = (long long)priority - Base_;
		if (slot >= 0 && slot < LowSlot_) {
			// Below the cheapest entry, inside the table.
			LowSlot_ = int(slot);
			Window_ = Slots - LowSlot_;
			--Size_;
			Add(entry, priority);
			return;
		}
		if (slot >= LowSlot_ && slot - LowSlot_ < Slots) {
			MoveTable();
			--Size_;
			Add(entry, priority);
			return;
		}
		ToSortedArray();
	}
	Array_.Add(entry.Field, entry.Index, priority);
}

void OpenSet::Unlink(int node, int slot)
{
	Link &link = Links_[size_t(node)];
	Links_[size_t(link.Prev)].Next = link.Next;
	Links_[size_t(link.Next)].Prev = link.Prev;
	// A cursor on the node steps back to the entry before it; elsewhere
	// its rank may have changed.
	Run &run = Runs_[slot];
	if (run.Cursor == node) {
		run.Cursor = link.Prev;
		--run.Rank;
	} else {
		run.Cursor = LostCursor;
	}
	link.Prev = NotHeld;
	if (slot > SumSlot_) {
		--Above_;
	}
	--Count_[slot];
}

bool OpenSet::Remove(Entry entry, int priority)
{
	if (Sorted_) {
		const int pos = Array_.Find(entry.Index);
		if (pos < 0) {
			return false;
		}
		Array_.Remove(pos);
		--Size_;
		return true;
	}
	const int slot = priority - Base_;
	if (unsigned(entry.Index) >= unsigned(Rings_) || Links_[size_t(entry.Index)].Prev == NotHeld ||
	    unsigned(slot) - unsigned(LowSlot_) >= unsigned(Window_)) {
		return false;
	}
	Unlink(entry.Index, slot);
	--Size_;
	return true;
}

void OpenSet::MoveTable()
{
	const int from = LowSlot_, n = HighSlot() - LowSlot_ + 1;
	for (int s = 0; s < n; ++s) {
		// The run's ring moves to the link of its new slot.
		const int old_ring = Rings_ + from + s, ring = Rings_ + s;
		Link &o = Links_[size_t(old_ring)];
		Link &l = Links_[size_t(ring)];
		if (Count_[from + s] > 0) {
			l.Next = o.Next;
			l.Prev = o.Prev;
			Links_[size_t(l.Next)].Prev = ring;
			Links_[size_t(l.Prev)].Next = ring;
		} else {
			l.Next = l.Prev = ring;
		}
		o.Next = o.Prev = old_ring;
		Count_[s] = Count_[from + s];
		Runs_[s] = Runs_[from + s];
		if (Runs_[s].Cursor == old_ring) {
			Runs_[s].Cursor = ring;
		}
	}
	for (int s = std::max(n, from); s < from + n; ++s) {
		Count_[s] = 0;
		Runs_[s] = Run();
	}
	Base_ += from;
	LowSlot_ = 0;
	Window_ = Slots;
	// The slots below the first were empty, so the entries above them are
	// all.
	SumSlot_ = std::max(SumSlot_ - from, -1);
}

int OpenSet::HighSlot() const
{
	int s = Slots - 1;
	while (Count_[s] == 0) {
		--s;
	}
	return s;
}

void OpenSet::ToSortedArray()
{
	if (Array_.Capacity() < Capacity_) {
		Array_.Resize(Capacity_);
	}
	Array_.Clear();
	for (int s = HighSlot(); s >= LowSlot_; --s) {
		if (Count_[s] == 0) {
			continue;
		}
		const int ring = Rings_ + s;
		for (int node = Links_[size_t(ring)].Next; node != ring; node = Links_[size_t(node)].Next) {
			Array_.Append(Fields_[size_t(node)], node, Base_ + s);
		}
		EmptyRun(s);
	}
	Sorted_ = true;
	Window_ = 0;
}

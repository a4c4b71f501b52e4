// The open set of the A* search: its entries in decreasing priority, the
// cheapest last, in exactly the order of the one sorted array with the
// binary-search insertion rule (SortedOpenSet::Add). Game logic: every host
// must take the entries in the same order.
//
// The entries of one priority form a run; the runs lie in a table indexed
// by priority. Where the sorted array's binary search would meet the new
// entry's priority depends only on the number of entries, the number before
// the run and the run's length, so an insertion finds its place in the run
// from the run lengths alone. A run is a ring of links through the node
// indices (each node is held at most once), closed by a link of its own
// for its slot, so an entry goes in, comes out or is taken without moving
// any other. Each run keeps a cursor on the entry that went in last, with
// its rank: the next one mostly goes in at or next to it, so finding its
// place walks a link or two (whatever the size of the set). Should the
// priorities in the set lie further apart than the table (step costs far
// above the usual ones), the entries move into a SortedOpenSet for the rest
// of the search.
#pragma once

#include <cstdint>
#include <vector>

#include "pathfinder/sorted_open_set.h"

class OpenSet
{
public:
	// A field (x in the low 16 bits, y in the high ones) and its node index.
	struct Entry
	{
		uint32_t Field;
		int Index;
	};
	static uint32_t Pack(int x, int y) { return uint32_t(x) | uint32_t(y) << 16; }

	// Room for capacity - 1 entries of node indices below `indices`; a new
	// size drops the entries.
	void Resize(int capacity, int indices);
	void Free();
	// Empties the set, in time proportional to the entries still in it.
	void Clear();

	int Size() const { return Size_; }

	// Inserts the entry where the sorted array would: before the entry of
	// equal priority that its binary search meets, so it is taken after that
	// one. The node must not be in the set already. False (with a message on
	// standard error) when the set is full.
	bool Add(Entry entry, int priority)
	{
		const int size = Size_;
		if (size >= Limit_) {
			ReportFull();
			return false;
		}
		Size_ = size + 1;
		const int slot = priority - Base_;
		if (unsigned(slot) - unsigned(LowSlot_) >= unsigned(Window_)) {
			AddOutsideTable(entry, priority);
			return true;
		}
		const int count = Count_[slot];
		int rank = 0;
		if (count > 0) {
			const int before = Above(slot); // entries of a higher priority
			rank = Meet(size, before, before + count) - before;
		} else if (slot > SumSlot_) {
			++Above_;
		}
		Insert(entry, slot, rank, count);
		return true;
	}
	// Takes the last (cheapest) entry out; the set must not be empty.
	Entry TakeLast()
	{
		--Size_;
		if (Sorted_) {
			const SortedOpenSet::Entry e = Array_.TakeLast();
			return {e.Field, e.Index};
		}
		// No entry lies below LowSlot_, and the set is not empty.
		int slot = LowSlot_;
		if (Count_[slot] == 0) {
			do {
				++slot;
			} while (Count_[slot] == 0);
			LowSlot_ = slot;
			Window_ = Slots - slot;
		}
		Link *const links = Links_.data();
		const int ring = Rings_ + slot;
		const int last = links[ring].Prev, before = links[last].Prev;
		links[ring].Prev = before;
		links[before].Next = ring;
		links[last].Prev = NotHeld;
		// A cursor on the taken entry steps back to the one before it.
		Run &run = Runs_[slot];
		if (run.Cursor == last) {
			run.Cursor = before;
			--run.Rank;
		}
		if (slot > SumSlot_) {
			--Above_;
		}
		--Count_[slot];
		return {Fields_[size_t(last)], last};
	}
	// Removes the entry of the node, which has the priority given if the
	// set holds it; false when the set does not.
	bool Remove(Entry entry, int priority);

private:
	// Priorities the table holds at once.
	static constexpr int Slots = 2048;
	// Prev of a node not in the set.
	static constexpr int NotHeld = -1;
	// A node's neighbours in its run (or a slot's first and last entry,
	// the slot's own link in both while the run is empty).
	struct Link
	{
		int Next, Prev;
	};
	// The entry that went in last and its rank, from 0 for the first entry
	// of the run; the slot's own link, as the cursor, stands for rank -1.
	// LostCursor: an entry went out on an unknown side of it, and the next
	// insertion starts from the nearer end of the run.
	struct Run
	{
		int Cursor = LostCursor;
		int Rank = 0;
	};
	static constexpr int LostCursor = -1;

	// Add for a priority outside the table or the entries in the sorted
	// array: the table moves or starts anew, or the entries go to the array.
	void AddOutsideTable(Entry entry, int priority);
	// The number of entries of a higher priority than the slot's. Counted
	// on from the slot asked for last, which the next insertions mostly lie
	// close to.
	int Above(int slot)
	{
		int s = SumSlot_, above = Above_;
		while (s < slot) {
			above -= Count_[++s];
		}
		while (s > slot) {
			above += Count_[s--];
		}
		SumSlot_ = s;
		Above_ = above;
		return above;
	}
	// The position at which the binary search of SortedOpenSet::Add over n
	// entries stops when those of positions [a, b) have the priority sought,
	// those before a higher and those from b on lower: the first middle it
	// meets inside [a, b), or a when the range is empty.
	static int Meet(int n, int a, int b)
	{
		int lo = 0, hi = n;
		while (lo < hi) {
			const int mid = int(unsigned(lo + hi) / 2);
			if (mid >= b) {
				hi = mid;
			} else if (mid < a) {
				lo = mid + (mid == lo);
			} else {
				return mid;
			}
		}
		return lo;
	}
	// Links the entry in at the rank inside the run of the slot, which has
	// `count` entries, before the entry that had that rank.
	void Insert(Entry entry, int slot, int rank, int count)
	{
		Link *const links = Links_.data();
		const int node = entry.Index, ring = Rings_ + slot;
		Fields_[size_t(node)] = entry.Field;
		Count_[slot] = count + 1;
		Run &run = Runs_[slot];
		int at = run.Cursor, r = run.Rank;
		if (at == LostCursor) {
			// From the ring's link, before the first entry or after the last.
			at = ring;
			r = rank < count - rank ? -1 : count;
		}
		while (r < rank) {
			at = links[at].Next;
			++r;
		}
		while (r > rank) {
			at = links[at].Prev;
			--r;
		}
		// `at` is the entry of that rank, or the ring's link in an empty run.
		const int before = links[at].Prev;
		links[node].Prev = before;
		links[node].Next = at;
		links[before].Next = node;
		links[at].Prev = node;
		run.Cursor = node;
		run.Rank = rank;
	}
	// Unlinks a node of the run of the slot.
	void Unlink(int node, int slot);
	// Makes the slot's run empty, its nodes not held.
	void EmptyRun(int slot);
	// Moves the runs in use to the start of the table.
	void MoveTable();
	// The slot of the highest priority held; the table holds entries.
	int HighSlot() const;
	void ToSortedArray();
	void ReportFull() const;

	// The members every operation reads come first, near the object's
	// start, where the handheld's loads reach them with an offset of their
	// own; the tables follow.
	int Size_ = 0;
	int Limit_ = 0; // Capacity_ - 1: the most entries held
	// Slot s holds the run of priority Base_ + s; no entry lies below
	// LowSlot_. Window_: the slots from LowSlot_ to the end of the table,
	// none while the entries are in the sorted array, so that one test
	// sends every other insertion the slow way.
	int Base_ = 0, LowSlot_ = 0, Window_ = 0;
	// The entries of the slots above SumSlot_ (-1: all).
	int SumSlot_ = -1, Above_ = 0;
	// The links of the node indices below Rings_, then those of the slots.
	int Rings_ = 0;
	std::vector<Link> Links_;
	std::vector<uint32_t> Fields_; // of the node indices in the set
	// The entries while Sorted_ is set.
	bool Sorted_ = false;
	int Capacity_ = 0;
	int Count_[Slots] = {}; // entries of each run, apart for quick sums
	Run Runs_[Slots];
	SortedOpenSet Array_;
};

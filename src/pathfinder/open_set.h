// The open set of the A* search: its entries in decreasing priority, the
// cheapest last, in exactly the order of the one sorted array with the
// binary-search insertion rule (SortedOpenSet::Add). Game logic: every host
// must take the entries in the same order.
//
// The entries of one priority form a run; the runs lie in a table indexed
// by priority. Where the sorted array's binary search would meet the new
// entry's priority depends only on the number of entries, the number before
// the run and the run's length, so an insertion finds its place in the run
// from the run lengths alone. Each run keeps a gap where its last entry went
// in, and the next one mostly goes in at or next to it: an insertion moves
// the entries between the two places only (about one in the searches of the
// benchmarks, whatever the size of the set). The cheapest run only gives
// entries up (a step never costs less than nothing), so it closes its gap
// once and is then taken from its end. Every entry's place in its run's
// buffer is kept by node index, so a removal finds it at once. Should the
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
	// Empties the set, in time proportional to the priorities still in it.
	void Clear();

	int Size() const { return Size_; }

	// Inserts the entry where the sorted array would: before the entry of
	// equal priority that its binary search meets, so it is taken after that
	// one. False (with a message on standard error) when the set is full.
	bool Add(Entry entry, int priority)
	{
		const int size = Size_;
		if (size + 1 >= Capacity_) {
			ReportFull();
			return false;
		}
		Size_ = size + 1;
		// Members read once: the stores into the runs could alias them.
		const int base = Base_, low = Low_;
		if (Sorted_ || priority < low || unsigned(priority) - unsigned(base) >= unsigned(Slots)) {
			AddOutsideTable(entry, priority);
			return true;
		}
		if (priority > High_) {
			High_ = priority;
		}
		const int slot = priority - base;
		int rank = 0;
		if (Count_[slot] > 0) {
			const int before = size - AtMost(slot); // entries of a higher priority
			rank = Meet(size, before, before + Count_[slot]) - before;
		}
		Insert(entry, slot, rank);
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
		// No entry lies below Low_, and the set is not empty.
		const int base = Base_;
		int slot = Low_ - base;
		while (Count_[slot] == 0) {
			++slot;
		}
		Low_ = base + slot;
		Run &run = Runs_[slot];
		if (run.BackStart != run.Capacity) {
			CloseGap(run);
		}
		const Entry entry = run.Buf[--run.Front];
		Counted(slot, -1);
		if (--Count_[slot] == 0) {
			ReleaseBuffer(run);
		}
		return entry;
	}
	// Removes the entry of the node, which has the priority given if the
	// set holds it; false when the set does not.
	bool Remove(Entry entry, int priority);

private:
	// Priorities the table holds at once.
	static constexpr int Slots = 2048;
	// A run's entries in order: Buf[0 ... Front - 1], a gap, then
	// Buf[BackStart ... Capacity - 1].
	struct Run
	{
		Entry *Buf = nullptr;
		int Capacity = 0;
		int Front = 0, BackStart = 0;
		int Buffer = -1; // in Buffers_, -1 while the run is empty
	};

	// Add for a priority outside the table or the entries in the sorted
	// array: the table moves or starts anew, or the entries go to the array.
	void AddOutsideTable(Entry entry, int priority);
	// The number of entries of the slot's priority or a lower one. Counted
	// on from the slot asked for last, which the next insertions mostly lie
	// close to.
	int AtMost(int slot)
	{
		int s = SumSlot_, sum = SumAtMost_;
		while (s < slot) {
			sum += Count_[++s];
		}
		while (s > slot) {
			sum -= Count_[s--];
		}
		SumSlot_ = s;
		SumAtMost_ = sum;
		return sum;
	}
	// Keeps that sum when the count of a slot changes by `change`.
	void Counted(int slot, int change)
	{
		if (slot <= SumSlot_) {
			SumAtMost_ += change;
		}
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
	// Puts the entry at the rank inside the run of the slot, moving the
	// run's gap there first; the gap ends up before the new entry.
	void Insert(Entry entry, int slot, int rank)
	{
		Run &run = Runs_[slot];
		Counted(slot, 1);
		if (Count_[slot]++ == 0) {
			TakeBuffer(run);
		}
		Entry *buf = run.Buf;
		int *const where = Where_.data();
		int front = run.Front, back = run.BackStart;
		while (front > rank) {
			buf[--back] = buf[--front];
			where[buf[back].Index] = back;
		}
		while (front < rank) {
			buf[front] = buf[back++];
			where[buf[front].Index] = front;
			++front;
		}
		run.Front = front;
		if (front == back) {
			run.BackStart = back;
			Widen(run);
			buf = run.Buf;
			back = run.BackStart;
		}
		buf[--back] = entry;
		where[entry.Index] = back;
		run.BackStart = back;
	}
	// Moves n entries from `from` to `to` in the run's buffer, keeping their
	// places.
	void MoveEntries(Run &run, int from, int to, int n);
	// Doubles the buffer of a run without room in its gap.
	void Widen(Run &run);
	// Joins the part after the gap to the part before it.
	void CloseGap(Run &run);
	void TakeBuffer(Run &run);
	void ReleaseBuffer(Run &run);
	// Moves the runs in use to the start of the table.
	void MoveTable();
	void ToSortedArray();
	void ReportFull() const;

	int Size_ = 0;
	int Capacity_ = 0;
	// Slot s holds the run of priority Base_ + s. Every entry's priority
	// lies in [Low_, High_], inside the table.
	int Base_ = 0, Low_ = 0, High_ = 0;
	int Count_[Slots] = {}; // entries of each run, apart for quick sums
	// The entries of the slots up to SumSlot_ (-1: none).
	int SumSlot_ = -1, SumAtMost_ = 0;
	Run Runs_[Slots];
	// Node index -> place of its entry in its run's buffer; stale for nodes
	// not in the set, so a place is only trusted when the entry there is the
	// node's.
	std::vector<int> Where_;
	// The runs' buffers, handed to runs that get entries and given back when
	// they have none; each keeps the largest size it needed.
	std::vector<std::vector<Entry>> Buffers_;
	std::vector<int> FreeBuffers_;
	// The entries while Sorted_ is set.
	bool Sorted_ = false;
	SortedOpenSet Array_;
};

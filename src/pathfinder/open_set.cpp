// The open set of the A* search: runs with a gap in a table of priorities.
#include "pathfinder/open_set.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The size of a run's first buffer.
constexpr int FirstBufferSize = 32;

} // namespace

void OpenSet::Resize(int capacity, int indices)
{
	Free();
	Capacity_ = capacity;
	Where_.assign(size_t(std::max(indices, 0)), 0);
	Clear();
}

void OpenSet::Free()
{
	Clear();
	Buffers_ = {};
	FreeBuffers_ = {};
	Where_ = {};
	Array_.Free();
	Sorted_ = false;
	Size_ = Capacity_ = 0;
}

void OpenSet::Clear()
{
	if (Sorted_) {
		Sorted_ = false;
		Array_.Clear();
	} else if (Size_ > 0) {
		for (int s = Low_ - Base_; s <= High_ - Base_; ++s) {
			if (Count_[s] > 0) {
				Count_[s] = 0;
				ReleaseBuffer(Runs_[s]);
			}
		}
	}
	Size_ = 0;
	// The next search's first priority places the table.
	Base_ = Low_ = High_ = std::numeric_limits<int>::max();
	SumSlot_ = -1;
	SumAtMost_ = 0;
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
			Base_ = Low_ = High_ = priority;
			SumSlot_ = -1;
			SumAtMost_ = 0;
			Insert(entry, 0, 0);
			return;
		}
		if (priority >= Low_ && (long long)priority - Low_ < Slots) {
			MoveTable();
			--Size_;
			Add(entry, priority);
			return;
		}
		ToSortedArray();
	}
	Array_.Add(entry.Field, entry.Index, priority);
}

void OpenSet::TakeBuffer(Run &run)
{
	if (FreeBuffers_.empty()) {
		FreeBuffers_.push_back(int(Buffers_.size()));
		Buffers_.emplace_back(FirstBufferSize);
	}
	run.Buffer = FreeBuffers_.back();
	FreeBuffers_.pop_back();
	std::vector<Entry> &buffer = Buffers_[run.Buffer];
	run.Buf = buffer.data();
	run.Capacity = int(buffer.size());
	run.Front = 0;
	run.BackStart = run.Capacity;
}

void OpenSet::ReleaseBuffer(Run &run)
{
	FreeBuffers_.push_back(run.Buffer);
	run = Run();
}

void OpenSet::Widen(Run &run)
{
	const int back = run.Capacity - run.BackStart;
	std::vector<Entry> wider(2 * run.Capacity);
	std::copy(run.Buf, run.Buf + run.Front, wider.begin());
	const int from = run.BackStart;
	Buffers_[run.Buffer].swap(wider);
	run.Buf = Buffers_[run.Buffer].data();
	run.Capacity = int(Buffers_[run.Buffer].size());
	run.BackStart = run.Capacity - back;
	// The part after the gap, from the old buffer to the end of the new one.
	for (int i = 0; i < back; ++i) {
		run.Buf[run.BackStart + i] = wider[from + i];
		Where_[run.Buf[run.BackStart + i].Index] = run.BackStart + i;
	}
}

void OpenSet::MoveEntries(Run &run, int from, int to, int n)
{
	if (to < from) {
		for (int i = 0; i < n; ++i) {
			run.Buf[to + i] = run.Buf[from + i];
			Where_[run.Buf[to + i].Index] = to + i;
		}
	} else {
		for (int i = n - 1; i >= 0; --i) {
			run.Buf[to + i] = run.Buf[from + i];
			Where_[run.Buf[to + i].Index] = to + i;
		}
	}
}

void OpenSet::CloseGap(Run &run)
{
	MoveEntries(run, run.BackStart, run.Front, run.Capacity - run.BackStart);
	run.Front += run.Capacity - run.BackStart;
	run.BackStart = run.Capacity;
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
	if (priority < Low_ || priority > High_) {
		return false;
	}
	const int slot = priority - Base_;
	if (Count_[slot] == 0) {
		return false;
	}
	// The node's place, if its entry is there; the entries between it and
	// the gap close up.
	Run &run = Runs_[slot];
	const size_t node = size_t(entry.Index);
	const int i = node < Where_.size() ? Where_[node] : -1;
	const bool front = i >= 0 && i < run.Front, back = i >= run.BackStart && i < run.Capacity;
	if ((!front && !back) || run.Buf[i].Index != entry.Index) {
		return false;
	}
	if (front) {
		MoveEntries(run, i + 1, i, run.Front - i - 1);
		--run.Front;
	} else {
		MoveEntries(run, run.BackStart, run.BackStart + 1, i - run.BackStart);
		++run.BackStart;
	}
	--Size_;
	Counted(slot, -1);
	if (--Count_[slot] == 0) {
		ReleaseBuffer(run);
	}
	return true;
}

void OpenSet::MoveTable()
{
	const int from = Low_ - Base_, n = High_ - Low_ + 1;
	for (int s = 0; s < n; ++s) {
		Count_[s] = Count_[from + s];
		Runs_[s] = Runs_[from + s];
	}
	for (int s = std::max(n, from); s < from + n; ++s) {
		Count_[s] = 0;
		Runs_[s] = Run();
	}
	Base_ = Low_;
	// The slots below the first were empty.
	SumSlot_ = std::max(SumSlot_ - from, -1);
	if (SumSlot_ < 0) {
		SumAtMost_ = 0;
	}
}

void OpenSet::ToSortedArray()
{
	if (Array_.Capacity() < Capacity_) {
		Array_.Resize(Capacity_);
	}
	Array_.Clear();
	for (int s = High_ - Base_; s >= Low_ - Base_; --s) {
		if (Count_[s] == 0) {
			continue;
		}
		const Run &run = Runs_[s];
		for (int i = 0; i < run.Front; ++i) {
			Array_.Append(run.Buf[i].Field, run.Buf[i].Index, Base_ + s);
		}
		for (int i = run.BackStart; i < run.Capacity; ++i) {
			Array_.Append(run.Buf[i].Field, run.Buf[i].Index, Base_ + s);
		}
		Count_[s] = 0;
		ReleaseBuffer(Runs_[s]);
	}
	Sorted_ = true;
}

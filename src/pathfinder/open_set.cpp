// The open set of the A* search: runs with a gap in a table of priorities.
#include "pathfinder/open_set.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The size of a run's first buffer.
constexpr int FirstBufferSize = 32;

} // namespace

void OpenSet::Resize(int capacity)
{
	Free();
	Capacity_ = capacity;
	Clear();
}

void OpenSet::Free()
{
	Clear();
	Buffers_ = {};
	FreeBuffers_ = {};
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

void OpenSet::AddOutsideTable(uint32_t field, int priority)
{
	const int size = Size_ - 1; // before this entry
	if (!Sorted_) {
		if (size == 0) {
			// An empty set holds only empty runs: the table starts anew.
			Base_ = Low_ = High_ = priority;
			SumSlot_ = -1;
			SumAtMost_ = 0;
			Insert(field, 0, 0);
			return;
		}
		if (priority >= Low_ && (long long)priority - Low_ < Slots) {
			MoveTable();
			// The room at the table's top is taken like any other slot.
			--Size_;
			Add(field, priority);
			return;
		}
		ToSortedArray();
	}
	Array_.Add(field, priority);
}

void OpenSet::TakeBuffer(Run &run)
{
	if (FreeBuffers_.empty()) {
		FreeBuffers_.push_back(int(Buffers_.size()));
		Buffers_.emplace_back(FirstBufferSize);
	}
	run.Buffer = FreeBuffers_.back();
	FreeBuffers_.pop_back();
	std::vector<uint32_t> &buffer = Buffers_[run.Buffer];
	run.Buf = buffer.data();
	run.Capacity = int(buffer.size());
	run.Front = 0;
	run.BackStart = run.BackEnd = run.Capacity;
}

void OpenSet::ReleaseBuffer(Run &run)
{
	FreeBuffers_.push_back(run.Buffer);
	run = Run();
}

void OpenSet::Widen(Run &run)
{
	const int back = run.BackEnd - run.BackStart;
	if (run.BackEnd < run.Capacity) {
		// Entries were taken from the end: the back part moves up.
		std::copy_backward(run.Buf + run.BackStart, run.Buf + run.BackEnd, run.Buf + run.Capacity);
	} else {
		std::vector<uint32_t> wider(2 * run.Capacity);
		std::copy(run.Buf, run.Buf + run.Front, wider.begin());
		std::copy(run.Buf + run.BackStart, run.Buf + run.BackEnd, wider.end() - back);
		Buffers_[run.Buffer].swap(wider);
		run.Buf = Buffers_[run.Buffer].data();
		run.Capacity = int(Buffers_[run.Buffer].size());
	}
	run.BackEnd = run.Capacity;
	run.BackStart = run.Capacity - back;
}

bool OpenSet::Remove(uint32_t field, int priority)
{
	if (Sorted_) {
		const int pos = Array_.Find(field);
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
	// Looked for from the gap outwards in each part; the entries between it
	// and the gap close up.
	Run &run = Runs_[slot];
	uint32_t *const buf = run.Buf;
	int i = run.Front - 1;
	while (i >= 0 && buf[i] != field) {
		--i;
	}
	if (i >= 0) {
		std::copy(buf + i + 1, buf + run.Front, buf + i);
		--run.Front;
	} else {
		i = run.BackStart;
		while (i < run.BackEnd && buf[i] != field) {
			++i;
		}
		if (i == run.BackEnd) {
			return false;
		}
		std::copy_backward(buf + run.BackStart, buf + i, buf + i + 1);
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
			Array_.Append(run.Buf[i], Base_ + s);
		}
		for (int i = run.BackStart; i < run.BackEnd; ++i) {
			Array_.Append(run.Buf[i], Base_ + s);
		}
		Count_[s] = 0;
		ReleaseBuffer(Runs_[s]);
	}
	Sorted_ = true;
}

// Missiles in flight: the two lists and their per-cycle pass, creation, the
// movement and animation steps the classes share, and what a viewport
// draws of them.
#include "kestrovan/missile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "unit/unit.h"
#include "video/font.h"
#include "unit/unit_relations.h"
#include "video/font.h"

std::vector<Missile *> GlobalMissiles;
std::vector<Missile *> LocalMissiles;

namespace {

// Creation numbers; never reset, so a game loaded after another one still
// draws its missiles in creation order.
int MissileSlotCounter = 0;

Missile *Append(std::vector<Missile *> &list, Missile *missile)
{
	list.push_back(missile);
	return missile;
}

// Gives back the missile's unit references and deletes it; the others keep
// their order.
void DropMissileAt(std::vector<Missile *> &list, size_t i)
{
	Missile *missile = list[i];
	list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
	if (missile->SourceUnit) {
		missile->SourceUnit->DecreaseRefs();
	}
	if (missile->TargetUnit) {
		missile->TargetUnit->DecreaseRefs();
	}
	delete missile;
}

// One pass over a list. The size is read again every round: missiles made
// during the pass (impacts, smoke, damage numbers) act in the same pass.
void MissileListActions(std::vector<Missile *> &list)
{
	for (size_t i = 0; i < list.size();) {
		Missile &missile = *list[i];
		if (missile.Delay) {
			--missile.Delay;
			++i;
			continue;
		}
		if (missile.TTL > 0) {
			--missile.TTL;
		}
		if (missile.TTL == 0) {
			DropMissileAt(list, i);
			continue;
		}
		if (--missile.Wait) {
			++i;
			continue;
		}
		missile.Action();
		// Actions only append, so position i still holds this missile.
		if (list[i]->TTL == 0) {
			DropMissileAt(list, i);
		} else {
			++i;
		}
	}
}

void FreeList(std::vector<Missile *> &list)
{
	for (Missile *missile : list) {
		delete missile;
	}
	list.clear();
}

// A frame number unmirrored for the animation steps; Restore mirrors it
// again when it was mirrored.
struct UnmirroredFrame
{
	explicit UnmirroredFrame(Missile &m) : missile(m), mirrored(m.Frame < 0)
	{
		if (mirrored) {
			missile.Frame = -missile.Frame - 1;
		}
	}
	~UnmirroredFrame()
	{
		if (mirrored) {
			missile.Frame = -missile.Frame - 1;
		}
	}
	Missile &missile;
	bool mirrored;
};

} // namespace

Missile::Missile() : Local(0), Slot(MissileSlotCounter++)
{
}

Missile *MissileType::NewMissile(int sx, int sy, int dx, int dy) const
{
	Missile *missile = new Missile;
	missile->X = sx - Width / 2;
	missile->Y = sy - Height / 2;
	missile->GoalX = dx - Width / 2;
	missile->GoalY = dy - Height / 2;
	missile->OriginX = missile->X;
	missile->OriginY = missile->Y;
	missile->Type = this;
	missile->Wait = Sleep;
	missile->Delay = StartDelay;
	return missile;
}

Missile *CreateMissile(const MissileType &type, int sx, int sy, int dx, int dy)
{
	return Append(GlobalMissiles, type.NewMissile(sx, sy, dx, dy));
}

Missile *CreateLocalMissile(const MissileType &type, int sx, int sy, int dx, int dy)
{
	Missile *missile = type.NewMissile(sx, sy, dx, dy);
	missile->Local = 1;
	return Append(LocalMissiles, missile);
}

Missile *CreateMissileLike(const Missile &maker, const MissileType &type, int sx, int sy,
                           int dx, int dy)
{
	return maker.Local ? CreateLocalMissile(type, sx, sy, dx, dy)
	                   : CreateMissile(type, sx, sy, dx, dy);
}

void MissileActions()
{
	MissileListActions(GlobalMissiles);
	MissileListActions(LocalMissiles);
}

void FreeAllMissiles()
{
	FreeList(GlobalMissiles);
	FreeList(LocalMissiles);
}

/*----------------------------------------------------------------------------
--  Movement and animation
----------------------------------------------------------------------------*/

// A new leg (State even) only measures itself; the missile moves from the
// next step on. A leg of no length, or one flown with no steps left, counts
// as arrived, so that no step divides by it.
bool AdvanceMissileStep(Missile &m)
{
	TurnMissileTowards(m, m.GoalX - m.X, m.GoalY - m.Y);
	if (!(m.State & 1)) {
		m.CurrentStep = m.TotalStep = 0;
		if (m.X == m.GoalX && m.Y == m.GoalY) {
			return true;
		}
		const int64_t dx = int64_t(m.GoalX) - m.OriginX, dy = int64_t(m.GoalY) - m.OriginY;
		const int64_t squared = dx * dx + dy * dy;
		m.TotalStep = IntSqrt(squared > INT32_MAX ? INT32_MAX : int(squared));
		++m.State;
		if (m.TotalStep <= 0) {
			m.X = m.GoalX;
			m.Y = m.GoalY;
			return true;
		}
		return false;
	}
	// Held within 0 .. INT32_MAX: a missile that waits at its goal keeps
	// adding its speed, and a negative speed never takes it off its start.
	const int64_t step = int64_t(m.CurrentStep) + m.Type->Speed;
	m.CurrentStep = int(std::clamp<int64_t>(step, 0, INT32_MAX));
	if (m.TotalStep <= 0 || m.CurrentStep >= m.TotalStep) {
		m.X = m.GoalX;
		m.Y = m.GoalY;
		return true;
	}
	return false;
}

bool MoveMissileStraight(Missile &m)
{
	if (AdvanceMissileStep(m)) {
		return true;
	}
	const int64_t xstep = ((int64_t(m.GoalX) - m.OriginX) * 1024) / m.TotalStep;
	const int64_t ystep = ((int64_t(m.GoalY) - m.OriginY) * 1024) / m.TotalStep;
	m.X = m.OriginX + int((xstep * m.CurrentStep) / 1024);
	m.Y = m.OriginY + int((ystep * m.CurrentStep) / 1024);
	const MissileType *smoke = m.Type->SmokeMissile.Missile;
	if (smoke && m.CurrentStep) {
		const int cx = m.X + m.Type->Width / 2, cy = m.Y + m.Type->Height / 2;
		CreateMissileLike(m, *smoke, cx, cy, cx, cy);
	}
	return false;
}

void TurnMissileTowards(Missile &m, int dx, int dy)
{
	const int n = m.Type->NumDirections;
	if (n <= 1 || n > 256 || (dx == 0 && dy == 0)) {
		return;
	}
	if (m.Frame < 0) {
		m.Frame = -m.Frame - 1;
	}
	const int row = m.Type->Row();
	m.Frame = (m.Frame / row) * row;
	const int nextdir = 256 / n;
	const int dir = ((DirectionToHeading(dx * 10, dy * 10) + nextdir / 2) & 255) / nextdir;
	if (dir <= 128 / nextdir) {
		m.Frame += dir;
	} else {
		m.Frame = -(m.Frame + 256 / nextdir - dir) - 1;
	}
}

bool StepMissileAnimation(Missile &m, int sign)
{
	UnmirroredFrame frame(m);
	m.Frame += sign * m.Type->Row();
	if (sign > 0) {
		if (m.Frame >= m.Type->SpriteFrames) {
			m.Frame -= m.Type->SpriteFrames;
			return true;
		}
	} else if (m.Frame < 0) {
		m.Frame += m.Type->SpriteFrames;
		return true;
	}
	return false;
}

// The animation step rises with the horizontal progress to the middle of
// the flight and falls back after it; the heading is kept.
void SetMissileArcFrame(Missile &m)
{
	UnmirroredFrame frame(m);
	const int row = m.Type->Row();
	const int64_t dx = std::abs(int64_t(m.X) - m.OriginX);
	const int64_t total = std::abs(int64_t(m.GoalX) - m.OriginX);
	const int f = 2 * (m.Type->SpriteFrames / row) - 1;
	for (int i = 1; i <= f; ++i) {
		if (total > (f * dx) / i) {
			const int j = 2 * i - 2 < f ? i - 1 : f - i;
			m.Frame = m.Frame % row + row * j;
			return;
		}
	}
}

/*----------------------------------------------------------------------------
--  Drawing
----------------------------------------------------------------------------*/

int FindVisibleMissiles(const CViewport &vp, Missile **table, int capacity)
{
	int n = 0;
	for (Missile *m : GlobalMissiles) {
		if (n >= capacity) {
			break;
		}
		if (m->Delay || m->Hidden || !Map.Fields) {
			continue;
		}
		const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
		const int x1 = std::clamp(m->X / TilePixelWidth, 0, w - 1);
		const int x2 = std::clamp((m->X + m->Type->Width) / TilePixelWidth, 0, w - 1);
		const int y1 = std::clamp(m->Y / TilePixelHeight, 0, h - 1);
		const int y2 = std::clamp((m->Y + m->Type->Height) / TilePixelHeight, 0, h - 1);
		if (!vp.OverlapsMapArea(x1, y1, x2, y2)) {
			continue;
		}
		bool seen = ReplayRevealMap;
		for (int x = x1; x <= x2 && !seen && ThisPlayer; ++x) {
			for (int y = y1; y <= y2 && !seen; ++y) {
				seen = Map.GetFieldVisibility(*ThisPlayer, x, y) >= 2;
			}
		}
		if (seen) {
			table[n++] = m;
		}
	}
	for (Missile *m : LocalMissiles) {
		if (n >= capacity) {
			break;
		}
		if (!m->Delay && !m->Hidden) {
			table[n++] = m;
		}
	}
	std::sort(table, table + n, [](const Missile *a, const Missile *b) {
		return a->Type->DrawLevel != b->Type->DrawLevel ? a->Type->DrawLevel < b->Type->DrawLevel
		                                                : a->Slot < b->Slot;
	});
	return n;
}

void Missile::Draw() const
{
	const CViewport &vp = *CurrentViewport;
	const int x = X - vp.MapX * TilePixelWidth + vp.X - vp.OffsetX;
	const int y = Y - vp.MapY * TilePixelHeight + vp.Y - vp.OffsetY;
	if (Type->Class == MissileClassHit) {
		DrawNumberClip(x, y, GameFont, Damage);
	} else {
		Type->DrawFrame(Frame, x, y);
	}
}

int Missile::ViewDistance() const
{
	return ViewPointDistance((X + Type->Width / 2) / TilePixelWidth,
	                         (Y + Type->Height / 2) / TilePixelHeight);
}

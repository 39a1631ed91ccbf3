// Floor plans drawn as architects draw them, for the tiers' tests and the
// benchmarks. Every plan fills an empty model at 1:100 in drawing mm (all
// layer groups), with its layers named, and leaves the height point alone.
//
// Layers: 0-0 通り芯 (grid, 一点鎖線), 0-2 壁 (walls and columns, one
// outline), 0-3 建具 (doors, swings, windows), 0-4 衛生 (WC fixtures),
// 0-5 階段 (stair), 0-6 寸法 (dimensions already drawn, and the lines of a
// chain drawn before, which carry the chain's attribute bit).
#pragma once

#include "JwwGaibu.h"

// The ground floor of an office: grid X1-X4 at x = 0, 4000, 8000, 12000 and
// Y1-Y2 at y = 0, 7400, running 1500 past the building; 150 walls on the
// grid with 400 columns at its crossings; 100 partitions at x = 2000, 5400,
// 6550 and y = 1300, 4400, 5500. Wall centres along x: 2,000 / 2,000 (bay 1),
// 1,400 / 1,150 / 1,450 (the WCs of bay 2), 4,000 (bay 3); along y: 1,300 /
// 3,100 / 1,100 / 1,900. Openings: below (Y1) windows 500-1500, 2500-3500
// and the entrance 9000-10000; above (Y2) windows 1000-3000, 5000-7000;
// left (X1) a window 2000-3500; right (X4) windows 2500-4500, 5800-6700.
// Doors with leaves standing open and their swings, the entrance in a frame,
// sliding windows drawn inside the wall openings, a WC fixture in each WC,
// a straight stair in bay 3, an overall dimension below and the extension
// lines of an earlier chain.
// degrees turns the whole drawing about the origin, and sets the drawing's
// axis angle to it, so that the working frame follows the walls.
void OfficePlan(TJGdata& JG, double degrees = 0);

// A house plan without any centre line or column: 120 walls drawn as bare
// double lines that run through one another, without end lines, the
// openings left as gaps in both lines. Wall centres x = 0, 3640, 9100 and
// y = 0, 2730, 6370. Openings: below 910-2730 and 5460-6370, above
// 4550-8190, left 3640-5460, none on the right (a recess in its inner face
// only); a door gap in each inner wall.
void DoubleLinePlan(TJGdata& JG);

// Two bays on a grid (x = 0, 6000, 12000; y = 0, 5000) with a wall on every
// grid line and nothing else but a window in the upper wall: the wall
// centres are the grid, and below, the openings are the wall's two ends.
void RepeatPlan(TJGdata& JG);

// The office plan repeated bay after bay until about `entities` entities:
// copies 14000 apart along x and 10000 along y, in a square block.
void FloorPlanTiles(TJGdata& JG, int entities);

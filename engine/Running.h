// Running dimensions (累進): one dimension line along all measured points,
// an origin mark at the first of them and at every other point its distance
// from it, written along its extension line.
#pragma once

#include <optional>

#include "Collisions.h"
#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "Points.h"

// The diameter of the origin mark in paper mm: the size of the end marks
// the user set (a line arrow's length, a marker's width across), at least 1.
double OriginMarkDiameter(const DimOptions& options);

// How far apart along the line two points must be for their values to
// stand beside their own extension lines: a value's height and the text gap.
// Points nearer than this have their values moved apart with short leaders.
double RunningPitch(const DrawingOptions& prepared, const TJGdata& JG, double S);

// Queues the running dimensions of the sorted, counted points (at least two
// measured) as QueueDimensionChain does a chain, with the same arguments:
// it is the chain's form when DimensionForm is 1.
void QueueRunningChain(const DrawingOptions& prepared, TJGdata& JG, const WorkFrame& f,
                       const PointList& points, const EngineUi& ui, ChainShapes* shapes,
                       std::optional<double> beyondHeight, ChainPainter* painter,
                       const ChainSurroundings* around);

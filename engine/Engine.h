// The dimensioning engine: collects measurement points from the exchange
// model, lays out one chain of horizontal dimensions and queues its commands.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Collisions.h"
#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Shaping.h"
#include "ValueText.h"

class ChainPainter;  // Layout.h

// What queuing a chain came to.
enum class ChainResult {
  Queued,        // the chain is in JG's queue
  TooFewPoints,  // fewer than two measured points: nothing queued
  NotFinite,     // a coordinate, length or size would be infinite or NaN: nothing queued
};

// Collects, sorts, thins and shapes the points and queues the chain through
// JG's writer, with the status texts of a run; saves nothing and shows no
// message. When any number it would write is not finite, the host could draw
// none of it: the queue and the write state are put back as they were.
// points is emptied first and keeps the points afterwards; report, when
// given, receives the point stage's account (see ShapePointList). When shapes
// is given and the chain is queued, it receives what the chain draws.
ChainResult QueueChain(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       PointList& points, const EngineUi& ui, const Shaping& shaping = {},
                       ShapeReport* report = nullptr, ChainShapes* shapes = nullptr);

// The rest of QueueChain, on points its point stage (RunPointStage) made with
// the same options: checks the count and queues the chain. A painter is told
// each item queued (Layout.h); when the result is NotFinite, what it was told
// is taken back with the queue.
// With tiers (UsesTiers in Tiers.h) it queues them (QueueTiers), which needs
// the first command-line argument and tells what became of each tier.
struct TierAccount;  // Tiers.h
ChainResult QueueChainOfPoints(const DimOptions& options, TJGdata& JG, const PointList& points,
                               const EngineUi& ui, ChainShapes* shapes = nullptr,
                               ChainPainter* painter = nullptr,
                               const std::u16string& firstArg = std::u16string(),
                               std::vector<TierAccount>* accounts = nullptr);

// The engine's message when fewer than two points are measured.
inline constexpr std::u16string_view kTooFewPointsMessage =
    u"寸法線を作図するには計測点が２つ以上必要です。";
// The engine's message when the chain would carry an infinite or NaN number.
inline constexpr std::u16string_view kNotFiniteMessage =
    u"寸法線の座標・寸法値・大きさが数値の範囲を超えるため作図できません。"
    u"図面の縮尺と座標、設定値を確認して下さい。";

// The chain's direction (DimOptions::Direction) from the second command-line
// argument: none (empty) 0, "v" or "V" 90, a decimal number (a "+" or "-"
// before it, an exponent after it) that many degrees. None for anything else,
// and for a number too large to be a double.
std::optional<double> DirectionFromArgument(std::u16string_view arg);
// The message of a run whose direction argument is none of those: nothing is drawn.
std::u16string BadDirectionMessage(std::u16string_view arg);

// A file that could not be saved: the system's reason and the step that failed.
struct FailedSave {
  std::u16string file;
  std::u16string reason;
  MyFunc::SaveStep step = MyFunc::SaveStep::Write;
};

// What a confirmed run came to.
enum class EngineResult {
  Written,       // the chain was saved into the exchange file
  TooFewPoints,  // the engine's message; nothing written
  NotFinite,     // the engine's message; nothing written
  SaveFailed,    // the exchange file could not be written: gone, or as the host wrote it
};

// One confirmed run: collect, sort, shape, lay out, queue, and save the queue
// to exePath + "JWC_TEMP.TXT". With fewer than two measured points, or a
// number that is not finite, it shows its message and returns without queuing
// or saving anything. A failed save shows nothing: failed (when given)
// receives it, for the caller to tell together with its own saves. points is
// emptied first and keeps this run's points afterwards.
EngineResult RunGaibuProc(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                          const std::u16string& exePath, PointList& points, const EngineUi& ui,
                          const Shaping& shaping = {}, FailedSave* failed = nullptr);

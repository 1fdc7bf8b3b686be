#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

// The answers of the three roles a physical operator plays in a pipeline. Each is one byte;
// the pipeline executor and the events branch on them.

//! What an intermediate operator's Execute says about its input.
enum class OperatorResultType : uint8_t { NEED_MORE_INPUT = 0, HAVE_MORE_OUTPUT = 1, FINISHED = 2, BLOCKED = 3 };

//! What FinalExecute says after emitting held-back rows.
enum class OperatorFinalizeResultType : uint8_t { HAVE_MORE_OUTPUT = 0, FINISHED = 1 };

//! What OperatorFinalize says.
enum class OperatorFinalResultType : uint8_t { FINISHED = 0, BLOCKED = 1 };

//! What a source's GetData says.
enum class SourceResultType : uint8_t { HAVE_MORE_OUTPUT = 0, FINISHED = 1, BLOCKED = 2 };

//! What a sink's Sink says.
enum class SinkResultType : uint8_t { NEED_MORE_INPUT = 0, FINISHED = 1, BLOCKED = 2 };

//! What a sink's Combine says.
enum class SinkCombineResultType : uint8_t { FINISHED = 0, BLOCKED = 1 };

//! What a sink's Finalize says; READY and NO_OUTPUT_POSSIBLE are kept in the global sink state.
enum class SinkFinalizeType : uint8_t { READY = 0, NO_OUTPUT_POSSIBLE = 1, BLOCKED = 2 };

//! What a sink's NextBatch says.
enum class SinkNextBatchType : uint8_t { READY = 0, BLOCKED = 1 };

template <>
const char *EnumUtil::ToChars<OperatorResultType>(OperatorResultType value);
template <>
OperatorResultType EnumUtil::FromString<OperatorResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<OperatorFinalizeResultType>(OperatorFinalizeResultType value);
template <>
OperatorFinalizeResultType EnumUtil::FromString<OperatorFinalizeResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<OperatorFinalResultType>(OperatorFinalResultType value);
template <>
OperatorFinalResultType EnumUtil::FromString<OperatorFinalResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<SourceResultType>(SourceResultType value);
template <>
SourceResultType EnumUtil::FromString<SourceResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<SinkResultType>(SinkResultType value);
template <>
SinkResultType EnumUtil::FromString<SinkResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<SinkCombineResultType>(SinkCombineResultType value);
template <>
SinkCombineResultType EnumUtil::FromString<SinkCombineResultType>(const char *value);
template <>
const char *EnumUtil::ToChars<SinkFinalizeType>(SinkFinalizeType value);
template <>
SinkFinalizeType EnumUtil::FromString<SinkFinalizeType>(const char *value);
template <>
const char *EnumUtil::ToChars<SinkNextBatchType>(SinkNextBatchType value);
template <>
SinkNextBatchType EnumUtil::FromString<SinkNextBatchType>(const char *value);

} // namespace vellum

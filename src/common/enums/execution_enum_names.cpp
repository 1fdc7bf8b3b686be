// Name tables of the enumerations of physical operators, pipelines, tasks and the scheduler.

#include "vellum/common/enums/debug_vector_verification.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/enums/meta_pipeline_type.hpp"
#include "vellum/common/enums/operator_result_type.hpp"
#include "vellum/common/enums/order_preservation_type.hpp"
#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/enums/thread_pin_mode.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/task.hpp"

namespace vellum {

namespace {

const EnumNameEntry OPERATOR_RESULT_TYPE_NAMES[] = {
    {0, "NEED_MORE_INPUT"},
    {1, "HAVE_MORE_OUTPUT"},
    {2, "FINISHED"},
    {3, "BLOCKED"},
};

const EnumNameEntry OPERATOR_FINALIZE_RESULT_TYPE_NAMES[] = {
    {0, "HAVE_MORE_OUTPUT"},
    {1, "FINISHED"},
};

const EnumNameEntry OPERATOR_FINAL_RESULT_TYPE_NAMES[] = {
    {0, "FINISHED"},
    {1, "BLOCKED"},
};

const EnumNameEntry SOURCE_RESULT_TYPE_NAMES[] = {
    {0, "HAVE_MORE_OUTPUT"},
    {1, "FINISHED"},
    {2, "BLOCKED"},
};

const EnumNameEntry SINK_RESULT_TYPE_NAMES[] = {
    {0, "NEED_MORE_INPUT"},
    {1, "FINISHED"},
    {2, "BLOCKED"},
};

const EnumNameEntry SINK_COMBINE_RESULT_TYPE_NAMES[] = {
    {0, "FINISHED"},
    {1, "BLOCKED"},
};

const EnumNameEntry SINK_FINALIZE_TYPE_NAMES[] = {
    {0, "READY"},
    {1, "NO_OUTPUT_POSSIBLE"},
    {2, "BLOCKED"},
};

const EnumNameEntry DEBUG_VECTOR_VERIFICATION_NAMES[] = {
    {0, "NONE"},
    {1, "DICTIONARY_EXPRESSION"},
    {2, "DICTIONARY_OPERATOR"},
    {3, "CONSTANT_OPERATOR"},
    {4, "SEQUENCE_OPERATOR"},
    {5, "NESTED_SHUFFLE"},
    {6, "VARIANT_VECTOR"},
};

const EnumNameEntry SINK_NEXT_BATCH_TYPE_NAMES[] = {
    {0, "READY"},
    {1, "BLOCKED"},
};

const EnumNameEntry ORDER_PRESERVATION_TYPE_NAMES[] = {
    {0, "NO_ORDER"},
    {1, "INSERTION_ORDER"},
    {2, "FIXED_ORDER"},
};

const EnumNameEntry EXPLAIN_FORMAT_NAMES[] = {
    {0, "DEFAULT"}, {1, "TEXT"}, {2, "JSON"}, {3, "HTML"}, {4, "GRAPHVIZ"}, {5, "YAML"},
};

const EnumNameEntry META_PIPELINE_TYPE_NAMES[] = {
    {0, "REGULAR"},
    {1, "JOIN_BUILD"},
};

const EnumNameEntry THREAD_PIN_MODE_NAMES[] = {
    {0, "OFF"},
    {1, "ON"},
    {2, "AUTO"},
};

const EnumNameEntry PENDING_EXECUTION_RESULT_NAMES[] = {
    {0, "RESULT_READY"}, {1, "RESULT_NOT_READY"},   {2, "EXECUTION_ERROR"},
    {3, "BLOCKED"},      {4, "NO_TASKS_AVAILABLE"}, {5, "EXECUTION_FINISHED"},
};

const EnumNameEntry TASK_EXECUTION_MODE_NAMES[] = {
    {0, "PROCESS_ALL"},
    {1, "PROCESS_PARTIAL"},
};

const EnumNameEntry TASK_EXECUTION_RESULT_NAMES[] = {
    {0, "TASK_FINISHED"},
    {1, "TASK_NOT_FINISHED"},
    {2, "TASK_ERROR"},
    {3, "TASK_BLOCKED"},
};

const EnumNameEntry INTERRUPT_MODE_NAMES[] = {
    {0, "NO_INTERRUPTS"},
    {1, "TASK"},
    {2, "BLOCKING"},
};

} // namespace

template <>
const char *EnumUtil::ToChars<OperatorResultType>(OperatorResultType value) {
	return EnumNameLookup(OPERATOR_RESULT_TYPE_NAMES, "OperatorResultType", static_cast<uint32_t>(value));
}

template <>
OperatorResultType EnumUtil::FromString<OperatorResultType>(const char *value) {
	return static_cast<OperatorResultType>(EnumValueLookup(OPERATOR_RESULT_TYPE_NAMES, "OperatorResultType", value));
}

template <>
const char *EnumUtil::ToChars<OperatorFinalizeResultType>(OperatorFinalizeResultType value) {
	return EnumNameLookup(OPERATOR_FINALIZE_RESULT_TYPE_NAMES, "OperatorFinalizeResultType",
	                      static_cast<uint32_t>(value));
}

template <>
OperatorFinalizeResultType EnumUtil::FromString<OperatorFinalizeResultType>(const char *value) {
	return static_cast<OperatorFinalizeResultType>(
	    EnumValueLookup(OPERATOR_FINALIZE_RESULT_TYPE_NAMES, "OperatorFinalizeResultType", value));
}

template <>
const char *EnumUtil::ToChars<OperatorFinalResultType>(OperatorFinalResultType value) {
	return EnumNameLookup(OPERATOR_FINAL_RESULT_TYPE_NAMES, "OperatorFinalResultType", static_cast<uint32_t>(value));
}

template <>
OperatorFinalResultType EnumUtil::FromString<OperatorFinalResultType>(const char *value) {
	return static_cast<OperatorFinalResultType>(
	    EnumValueLookup(OPERATOR_FINAL_RESULT_TYPE_NAMES, "OperatorFinalResultType", value));
}

template <>
const char *EnumUtil::ToChars<SourceResultType>(SourceResultType value) {
	return EnumNameLookup(SOURCE_RESULT_TYPE_NAMES, "SourceResultType", static_cast<uint32_t>(value));
}

template <>
SourceResultType EnumUtil::FromString<SourceResultType>(const char *value) {
	return static_cast<SourceResultType>(EnumValueLookup(SOURCE_RESULT_TYPE_NAMES, "SourceResultType", value));
}

template <>
const char *EnumUtil::ToChars<SinkResultType>(SinkResultType value) {
	return EnumNameLookup(SINK_RESULT_TYPE_NAMES, "SinkResultType", static_cast<uint32_t>(value));
}

template <>
SinkResultType EnumUtil::FromString<SinkResultType>(const char *value) {
	return static_cast<SinkResultType>(EnumValueLookup(SINK_RESULT_TYPE_NAMES, "SinkResultType", value));
}

template <>
const char *EnumUtil::ToChars<SinkCombineResultType>(SinkCombineResultType value) {
	return EnumNameLookup(SINK_COMBINE_RESULT_TYPE_NAMES, "SinkCombineResultType", static_cast<uint32_t>(value));
}

template <>
SinkCombineResultType EnumUtil::FromString<SinkCombineResultType>(const char *value) {
	return static_cast<SinkCombineResultType>(
	    EnumValueLookup(SINK_COMBINE_RESULT_TYPE_NAMES, "SinkCombineResultType", value));
}

template <>
const char *EnumUtil::ToChars<SinkFinalizeType>(SinkFinalizeType value) {
	return EnumNameLookup(SINK_FINALIZE_TYPE_NAMES, "SinkFinalizeType", static_cast<uint32_t>(value));
}

template <>
SinkFinalizeType EnumUtil::FromString<SinkFinalizeType>(const char *value) {
	return static_cast<SinkFinalizeType>(EnumValueLookup(SINK_FINALIZE_TYPE_NAMES, "SinkFinalizeType", value));
}

template <>
const char *EnumUtil::ToChars<SinkNextBatchType>(SinkNextBatchType value) {
	return EnumNameLookup(SINK_NEXT_BATCH_TYPE_NAMES, "SinkNextBatchType", static_cast<uint32_t>(value));
}

template <>
SinkNextBatchType EnumUtil::FromString<SinkNextBatchType>(const char *value) {
	return static_cast<SinkNextBatchType>(EnumValueLookup(SINK_NEXT_BATCH_TYPE_NAMES, "SinkNextBatchType", value));
}

template <>
const char *EnumUtil::ToChars<OrderPreservationType>(OrderPreservationType value) {
	return EnumNameLookup(ORDER_PRESERVATION_TYPE_NAMES, "OrderPreservationType", static_cast<uint32_t>(value));
}

template <>
OrderPreservationType EnumUtil::FromString<OrderPreservationType>(const char *value) {
	return static_cast<OrderPreservationType>(
	    EnumValueLookup(ORDER_PRESERVATION_TYPE_NAMES, "OrderPreservationType", value));
}

template <>
const char *EnumUtil::ToChars<ExplainFormat>(ExplainFormat value) {
	return EnumNameLookup(EXPLAIN_FORMAT_NAMES, "ExplainFormat", static_cast<uint32_t>(value));
}

template <>
ExplainFormat EnumUtil::FromString<ExplainFormat>(const char *value) {
	return static_cast<ExplainFormat>(EnumValueLookup(EXPLAIN_FORMAT_NAMES, "ExplainFormat", value));
}

template <>
const char *EnumUtil::ToChars<MetaPipelineType>(MetaPipelineType value) {
	return EnumNameLookup(META_PIPELINE_TYPE_NAMES, "MetaPipelineType", static_cast<uint32_t>(value));
}

template <>
MetaPipelineType EnumUtil::FromString<MetaPipelineType>(const char *value) {
	return static_cast<MetaPipelineType>(EnumValueLookup(META_PIPELINE_TYPE_NAMES, "MetaPipelineType", value));
}

template <>
const char *EnumUtil::ToChars<ThreadPinMode>(ThreadPinMode value) {
	return EnumNameLookup(THREAD_PIN_MODE_NAMES, "ThreadPinMode", static_cast<uint32_t>(value));
}

template <>
ThreadPinMode EnumUtil::FromString<ThreadPinMode>(const char *value) {
	return static_cast<ThreadPinMode>(EnumValueLookup(THREAD_PIN_MODE_NAMES, "ThreadPinMode", value));
}

template <>
const char *EnumUtil::ToChars<PendingExecutionResult>(PendingExecutionResult value) {
	return EnumNameLookup(PENDING_EXECUTION_RESULT_NAMES, "PendingExecutionResult", static_cast<uint32_t>(value));
}

template <>
PendingExecutionResult EnumUtil::FromString<PendingExecutionResult>(const char *value) {
	return static_cast<PendingExecutionResult>(
	    EnumValueLookup(PENDING_EXECUTION_RESULT_NAMES, "PendingExecutionResult", value));
}

template <>
const char *EnumUtil::ToChars<TaskExecutionMode>(TaskExecutionMode value) {
	return EnumNameLookup(TASK_EXECUTION_MODE_NAMES, "TaskExecutionMode", static_cast<uint32_t>(value));
}

template <>
TaskExecutionMode EnumUtil::FromString<TaskExecutionMode>(const char *value) {
	return static_cast<TaskExecutionMode>(EnumValueLookup(TASK_EXECUTION_MODE_NAMES, "TaskExecutionMode", value));
}

template <>
const char *EnumUtil::ToChars<TaskExecutionResult>(TaskExecutionResult value) {
	return EnumNameLookup(TASK_EXECUTION_RESULT_NAMES, "TaskExecutionResult", static_cast<uint32_t>(value));
}

template <>
TaskExecutionResult EnumUtil::FromString<TaskExecutionResult>(const char *value) {
	return static_cast<TaskExecutionResult>(EnumValueLookup(TASK_EXECUTION_RESULT_NAMES, "TaskExecutionResult", value));
}

template <>
const char *EnumUtil::ToChars<InterruptMode>(InterruptMode value) {
	return EnumNameLookup(INTERRUPT_MODE_NAMES, "InterruptMode", static_cast<uint32_t>(value));
}

template <>
InterruptMode EnumUtil::FromString<InterruptMode>(const char *value) {
	return static_cast<InterruptMode>(EnumValueLookup(INTERRUPT_MODE_NAMES, "InterruptMode", value));
}

template <>
const char *EnumUtil::ToChars<DebugVectorVerification>(DebugVectorVerification value) {
	return EnumNameLookup(DEBUG_VECTOR_VERIFICATION_NAMES, "DebugVectorVerification", static_cast<uint32_t>(value));
}

template <>
DebugVectorVerification EnumUtil::FromString<DebugVectorVerification>(const char *value) {
	return static_cast<DebugVectorVerification>(
	    EnumValueLookup(DEBUG_VECTOR_VERIFICATION_NAMES, "DebugVectorVerification", value));
}

} // namespace vellum

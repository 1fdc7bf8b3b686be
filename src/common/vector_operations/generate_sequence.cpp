#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <limits>

namespace vellum {

namespace {

template <class T>
void CheckSequenceRange(int64_t start, int64_t increment) {
	constexpr auto minimum = static_cast<int64_t>(std::numeric_limits<T>::min());
	constexpr auto maximum = static_cast<int64_t>(std::numeric_limits<T>::max());
	if (start < minimum || start > maximum || increment < minimum || increment > maximum) {
		throw InternalException("Sequence start or increment out of type range");
	}
}

//! start + increment * row in the type's width: the arithmetic wraps like the type does.
template <class T>
T SequenceValue(int64_t start, int64_t increment, idx_t row) {
	auto value = static_cast<uint64_t>(start) + static_cast<uint64_t>(increment) * static_cast<uint64_t>(row);
	return static_cast<T>(value);
}

template <class T>
void TemplatedGenerateSequence(Vector &result, idx_t count, int64_t start, int64_t increment) {
	CheckSequenceRange<T>(start, increment);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<T>(result);
	for (idx_t i = 0; i < count; i++) {
		result_data[i] = SequenceValue<T>(start, increment, i);
	}
}

template <class T>
void TemplatedGenerateSequence(Vector &result, idx_t count, const SelectionVector &sel, int64_t start,
                               int64_t increment) {
	CheckSequenceRange<T>(start, increment);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<T>(result);
	for (idx_t i = 0; i < count; i++) {
		auto row = sel.GetIndex(i);
		result_data[row] = SequenceValue<T>(start, increment, row);
	}
}

void CheckSequenceType(const LogicalType &type) {
	if (!type.IsNumeric()) {
		throw InvalidTypeException("Invalid Type [" + type.ToString() +
		                           "]: Can only generate sequences for numeric values!");
	}
}

} // namespace

void VectorOperations::GenerateSequence(Vector &result, idx_t count, int64_t start, int64_t increment) {
	CheckSequenceType(result.GetType());
	switch (result.GetType().InternalType()) {
	case PhysicalType::INT8:
		TemplatedGenerateSequence<int8_t>(result, count, start, increment);
		break;
	case PhysicalType::INT16:
		TemplatedGenerateSequence<int16_t>(result, count, start, increment);
		break;
	case PhysicalType::INT32:
		TemplatedGenerateSequence<int32_t>(result, count, start, increment);
		break;
	case PhysicalType::INT64:
		TemplatedGenerateSequence<int64_t>(result, count, start, increment);
		break;
	default:
		throw NotImplementedException("Unimplemented type for generate sequence");
	}
}

void VectorOperations::GenerateSequence(Vector &result, idx_t count, const SelectionVector &sel, int64_t start,
                                        int64_t increment) {
	CheckSequenceType(result.GetType());
	switch (result.GetType().InternalType()) {
	case PhysicalType::INT8:
		TemplatedGenerateSequence<int8_t>(result, count, sel, start, increment);
		break;
	case PhysicalType::INT16:
		TemplatedGenerateSequence<int16_t>(result, count, sel, start, increment);
		break;
	case PhysicalType::INT32:
		TemplatedGenerateSequence<int32_t>(result, count, sel, start, increment);
		break;
	case PhysicalType::INT64:
		TemplatedGenerateSequence<int64_t>(result, count, sel, start, increment);
		break;
	default:
		throw NotImplementedException("Unimplemented type for generate sequence");
	}
}

} // namespace vellum

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/value_operations/value_operations.hpp"

namespace vellum {

namespace {

template <class OP>
bool TemplatedBooleanOperation(const Value &left, const Value &right);

// Elements of nested values compare through the DISTINCT family, so that NULL elements equal
// each other and sort after every other element.
template <class OP>
bool ElementComparison(const Value &left, const Value &right);

template <>
bool ElementComparison<vellum::Equals>(const Value &left, const Value &right) {
	return ValueOperations::NotDistinctFrom(left, right);
}

template <>
bool ElementComparison<vellum::GreaterThan>(const Value &left, const Value &right) {
	return ValueOperations::DistinctGreaterThan(left, right);
}

template <class OP>
bool ListComparison(const vector<Value> &left, const vector<Value> &right) {
	idx_t common = left.size() < right.size() ? left.size() : right.size();
	for (idx_t i = 0; i < common; i++) {
		if (std::is_same<OP, vellum::GreaterThan>::value && ValueOperations::DistinctGreaterThan(left[i], right[i])) {
			return true;
		}
		if (!ValueOperations::NotDistinctFrom(left[i], right[i])) {
			return false;
		}
	}
	if (std::is_same<OP, vellum::Equals>::value) {
		return left.size() == right.size();
	}
	// a proper prefix sorts first
	return left.size() > right.size();
}

template <class OP>
bool StructComparison(const vector<Value> &left, const vector<Value> &right) {
	// with equal types both sides have the same number of fields; a STRUCT without fields
	// fails the bounds check of the last-field access below
	idx_t last = left.size() == 0 ? 0 : left.size() - 1;
	for (idx_t i = 0; i < last; i++) {
		if (std::is_same<OP, vellum::GreaterThan>::value && ValueOperations::DistinctGreaterThan(left[i], right[i])) {
			return true;
		}
		if (!ValueOperations::NotDistinctFrom(left[i], right[i])) {
			return false;
		}
	}
	return ElementComparison<OP>(left[last], right[last]);
}

template <class OP>
bool ArrayComparison(const vector<Value> &left, const vector<Value> &right) {
	for (idx_t i = 0; i < left.size(); i++) {
		if (std::is_same<OP, vellum::GreaterThan>::value && ValueOperations::DistinctGreaterThan(left[i], right[i])) {
			return true;
		}
		if (!ValueOperations::NotDistinctFrom(left[i], right[i])) {
			return false;
		}
	}
	return std::is_same<OP, vellum::Equals>::value;
}

template <class OP, class T>
bool PayloadComparison(const Value &left, const Value &right) {
	return OP::Operation(left.GetValueUnsafe<T>(), right.GetValueUnsafe<T>());
}

template <class OP>
bool StringComparison(const Value &left, const Value &right) {
	auto &left_str = StringValue::Get(left);
	auto &right_str = StringValue::Get(right);
	string_t left_string(left_str.data(), static_cast<uint32_t>(left_str.size()));
	string_t right_string(right_str.data(), static_cast<uint32_t>(right_str.size()));
	return OP::Operation(left_string, right_string);
}

template <class OP>
bool TemplatedBooleanOperation(const Value &left, const Value &right) {
	if (left.type() != right.type()) {
		// bring both to their common type; a pair that cannot be cast compares false
		auto common_type = LogicalType::ForceMaxLogicalType(left.type(), right.type());
		Value left_copy = left;
		if (!left_copy.DefaultTryCastAs(common_type)) {
			return false;
		}
		Value right_copy = right;
		if (!right_copy.DefaultTryCastAs(common_type)) {
			return false;
		}
		if (left_copy.type() != right_copy.type()) {
			throw InternalException("Value comparison could not bring %s and %s to one type", left.type(),
			                        right.type());
		}
		return TemplatedBooleanOperation<OP>(left_copy, right_copy);
	}
	switch (left.type().InternalType()) {
	case PhysicalType::BOOL:
		return PayloadComparison<OP, bool>(left, right);
	case PhysicalType::INT8:
		return PayloadComparison<OP, int8_t>(left, right);
	case PhysicalType::INT16:
		return PayloadComparison<OP, int16_t>(left, right);
	case PhysicalType::INT32:
		return PayloadComparison<OP, int32_t>(left, right);
	case PhysicalType::INT64:
		return PayloadComparison<OP, int64_t>(left, right);
	case PhysicalType::UINT8:
		return PayloadComparison<OP, uint8_t>(left, right);
	case PhysicalType::UINT16:
		return PayloadComparison<OP, uint16_t>(left, right);
	case PhysicalType::UINT32:
		return PayloadComparison<OP, uint32_t>(left, right);
	case PhysicalType::UINT64:
		return PayloadComparison<OP, uint64_t>(left, right);
	case PhysicalType::INT128:
		return PayloadComparison<OP, hugeint_t>(left, right);
	case PhysicalType::UINT128:
		return PayloadComparison<OP, uhugeint_t>(left, right);
	case PhysicalType::FLOAT:
		return PayloadComparison<OP, float>(left, right);
	case PhysicalType::DOUBLE:
		return PayloadComparison<OP, double>(left, right);
	case PhysicalType::INTERVAL:
		return PayloadComparison<OP, interval_t>(left, right);
	case PhysicalType::VARCHAR:
		return StringComparison<OP>(left, right);
	case PhysicalType::LIST:
		return ListComparison<OP>(ListValue::GetChildren(left), ListValue::GetChildren(right));
	case PhysicalType::STRUCT:
		if (left.type().id() == LogicalTypeId::VARIANT) {
			// VARIANT values compare by their contents, which needs the variant reader
			throw NotImplementedException("Comparison of VARIANT values is not supported yet");
		}
		return StructComparison<OP>(StructValue::GetChildren(left), StructValue::GetChildren(right));
	case PhysicalType::ARRAY:
		return ArrayComparison<OP>(ArrayValue::GetChildren(left), ArrayValue::GetChildren(right));
	default:
		throw InternalException("Unimplemented type for value comparison");
	}
}

void ThrowNullComparison() {
	throw InternalException("Comparison on NULL values");
}

} // namespace

bool ValueOperations::Equals(const Value &left, const Value &right) {
	if (left.IsNull() || right.IsNull()) {
		ThrowNullComparison();
	}
	return TemplatedBooleanOperation<vellum::Equals>(left, right);
}

bool ValueOperations::NotEquals(const Value &left, const Value &right) {
	return !ValueOperations::Equals(left, right);
}

bool ValueOperations::GreaterThan(const Value &left, const Value &right) {
	if (left.IsNull() || right.IsNull()) {
		ThrowNullComparison();
	}
	return TemplatedBooleanOperation<vellum::GreaterThan>(left, right);
}

bool ValueOperations::GreaterThanEquals(const Value &left, const Value &right) {
	return !ValueOperations::GreaterThan(right, left);
}

bool ValueOperations::LessThan(const Value &left, const Value &right) {
	return ValueOperations::GreaterThan(right, left);
}

bool ValueOperations::LessThanEquals(const Value &left, const Value &right) {
	return !ValueOperations::GreaterThan(left, right);
}

bool ValueOperations::NotDistinctFrom(const Value &left, const Value &right) {
	if (left.IsNull()) {
		return right.IsNull();
	}
	if (right.IsNull()) {
		return false;
	}
	return TemplatedBooleanOperation<vellum::Equals>(left, right);
}

bool ValueOperations::DistinctFrom(const Value &left, const Value &right) {
	return !ValueOperations::NotDistinctFrom(left, right);
}

bool ValueOperations::DistinctGreaterThan(const Value &left, const Value &right) {
	// NULLs sort after every other value
	if (left.IsNull()) {
		return !right.IsNull();
	}
	if (right.IsNull()) {
		return false;
	}
	return TemplatedBooleanOperation<vellum::GreaterThan>(left, right);
}

bool ValueOperations::DistinctGreaterThanEquals(const Value &left, const Value &right) {
	return !ValueOperations::DistinctGreaterThan(right, left);
}

bool ValueOperations::DistinctLessThan(const Value &left, const Value &right) {
	return ValueOperations::DistinctGreaterThan(right, left);
}

bool ValueOperations::DistinctLessThanEquals(const Value &left, const Value &right) {
	return !ValueOperations::DistinctGreaterThan(left, right);
}

} // namespace vellum

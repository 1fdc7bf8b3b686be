#include "vellum/common/printer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

#include <string>

namespace vellum {

namespace {

std::string Header(const Vector &vector) {
	return VectorTypeToString(vector.GetVectorType()) + " " + vector.GetType().ToString() + ": ";
}

} // namespace

std::string Vector::ToString(idx_t count) const {
	auto result = Header(*this) + std::to_string(count) + " = [ ";
	switch (GetVectorType()) {
	case VectorType::FLAT_VECTOR:
	case VectorType::FSST_VECTOR:
	case VectorType::DICTIONARY_VECTOR:
		for (idx_t row = 0; row < count; row++) {
			result += GetValue(row).ToString();
			if (row + 1 < count) {
				result += ", ";
			}
		}
		break;
	case VectorType::CONSTANT_VECTOR:
		result += GetValue(0).ToString();
		break;
	case VectorType::SEQUENCE_VECTOR: {
		int64_t start, increment;
		SequenceVector::GetSequence(*this, start, increment);
		for (idx_t row = 0; row < count; row++) {
			result += std::to_string(SequenceVector::GetRow(start, increment, row));
			if (row + 1 < count) {
				result += ", ";
			}
		}
		break;
	}
	default:
		result += "UNKNOWN VECTOR TYPE";
		break;
	}
	return result + "]";
}

std::string Vector::ToString() const {
	auto result = Header(*this) + "(UNKNOWN COUNT) [ ";
	switch (GetVectorType()) {
	case VectorType::CONSTANT_VECTOR:
		result += GetValue(0).ToString();
		break;
	case VectorType::FLAT_VECTOR:
	case VectorType::DICTIONARY_VECTOR:
	case VectorType::SEQUENCE_VECTOR:
		// without a count there is no telling which rows hold values
		break;
	default:
		result += "UNKNOWN VECTOR TYPE";
		break;
	}
	return result + "]";
}

void Vector::Print(idx_t count) const {
	Printer::Print(ToString(count));
}

void Vector::Print() const {
	Printer::Print(ToString());
}

} // namespace vellum

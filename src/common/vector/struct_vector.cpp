#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

namespace {

const Vector &LookThroughDictionaries(const Vector &vector) {
	auto current = &vector;
	while (current->GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		current = &DictionaryVector::Child(*current);
	}
	return *current;
}

//! The kind is checked because a wrong buffer would be read as a struct buffer otherwise.
VectorStructBuffer &OwnStructBuffer(const Vector &vector) {
	auto &auxiliary = *vector.GetAuxiliary();
	if (auxiliary.GetBufferType() != VectorBufferType::STRUCT_BUFFER) {
		throw InternalException("Operation requires a STRUCT vector with its own struct buffer");
	}
	return auxiliary.Cast<VectorStructBuffer>();
}

} // namespace

const vector<unique_ptr<Vector>> &StructVector::GetEntries(const Vector &vector) {
	auto &struct_vector = LookThroughDictionaries(vector);
	return OwnStructBuffer(struct_vector).GetChildren();
}

vector<unique_ptr<Vector>> &StructVector::GetEntries(Vector &vector) {
	auto &struct_vector = LookThroughDictionaries(vector);
	return OwnStructBuffer(struct_vector).GetChildren();
}

} // namespace vellum

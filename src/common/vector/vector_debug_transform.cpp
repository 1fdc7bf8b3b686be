// The debugging transformation that makes kernels meet the dictionary layout.

#include "vellum/common/types/uuid.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

void Vector::DebugTransformToDictionary(Vector &vector, idx_t count) {
	if (vector.GetVectorType() != VectorType::FLAT_VECTOR) {
		return;
	}
	// every row twice, in reverse order
	auto dictionary_size = 2 * count;
	SelectionVector reverse_selection(dictionary_size);
	for (idx_t k = 0; k < count; k++) {
		reverse_selection.SetIndex(2 * k, count - 1 - k);
		reverse_selection.SetIndex(2 * k + 1, count - 1 - k);
	}
	Vector dictionary(vector, reverse_selection, dictionary_size);
	dictionary.Flatten(dictionary_size);
	// the copies that no row reads are NULL, so that a kernel reading the wrong entry shows
	for (idx_t k = 0; k < count; k++) {
		FlatVector::SetNull(dictionary, 2 * k, true);
	}
	SelectionVector row_selection(count);
	for (idx_t i = 0; i < count; i++) {
		row_selection.SetIndex(i, dictionary_size - 1 - 2 * i);
	}
	vector.Dictionary(dictionary, dictionary_size, row_selection, count);
	DictionaryVector::SetDictionaryId(vector, UUID::ToString(UUID::GenerateRandomUUID()));
	vector.Verify(count);
}

} // namespace vellum

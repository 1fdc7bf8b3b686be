#include "vellum/common/exception.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowInvalidHashType(const LogicalType &type) {
	throw InvalidTypeException("Invalid Type [" + type.ToString() + "]: Invalid type for hash");
}

template <class T>
hash_t HashRow(const UnifiedVectorFormat &format, idx_t index) {
	if (!format.validity.RowIsValid(index)) {
		return NULL_VALUE_HASH;
	}
	return ::vellum::Hash<T>(UnifiedVectorFormat::GetData<T>(format)[index]);
}

//! Writes the hash of every row (row r of input into row r of hashes) for scalar types.
template <class T>
void TemplatedHash(Vector &input, Vector &hashes, idx_t count) {
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		hashes.SetVectorType(VectorType::CONSTANT_VECTOR);
		auto result = ConstantVector::GetData<hash_t>(hashes);
		if (ConstantVector::IsNull(input)) {
			result[0] = NULL_VALUE_HASH;
		} else {
			result[0] = ::vellum::Hash<T>(ConstantVector::GetData<T>(input)[0]);
		}
		return;
	}
	hashes.SetVectorType(VectorType::FLAT_VECTOR);
	auto result = FlatVector::GetData<hash_t>(hashes);
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	for (idx_t i = 0; i < count; i++) {
		result[i] = HashRow<T>(format, format.sel->GetIndex(i));
	}
}

//! The dictionary road: the dictionary's hashes are computed once and gathered per row.
void HashStringDictionary(Vector &input, Vector &hashes, idx_t count) {
	auto &cached = DictionaryVector::GetCachedHashes(input);
	auto &sel = DictionaryVector::SelVector(input);
	auto cached_data = FlatVector::GetData<hash_t>(cached);
	hashes.SetVectorType(VectorType::FLAT_VECTOR);
	auto result = FlatVector::GetData<hash_t>(hashes);
	for (idx_t i = 0; i < count; i++) {
		result[i] = cached_data[sel.GetIndex(i)];
	}
}

//! The hashes of a list's child rows, one per child row in use.
void HashListChild(Vector &input, Vector &child_hashes, idx_t child_count) {
	if (child_count > 0) {
		VectorOperations::Hash(ListVector::GetEntry(input), child_hashes, child_count);
		child_hashes.Flatten(child_count);
	}
}

//! Folds each row's element hashes into result: from the running hash (combine), or from
//! the first element (hash). NULL and empty lists hash to NULL_VALUE_HASH, or leave the
//! running hash unchanged.
void FoldListHashes(Vector &input, hash_t *result, idx_t count, bool combine) {
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(format);
	auto child_count = ListVector::GetListSize(input);
	Vector child_hashes(LogicalType::HASH, child_count);
	HashListChild(input, child_hashes, child_count);
	auto child_data = FlatVector::GetData<hash_t>(child_hashes);
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(index) || entries[index].length == 0) {
			if (!combine) {
				result[i] = NULL_VALUE_HASH;
			}
			continue;
		}
		auto &entry = entries[index];
		hash_t hash = combine ? CombineHashValue(result[i], child_data[entry.offset]) : child_data[entry.offset];
		for (idx_t k = 1; k < entry.length; k++) {
			hash = CombineHashValue(hash, child_data[entry.offset + k]);
		}
		result[i] = hash;
	}
}

void FoldArrayHashes(Vector &input, hash_t *result, idx_t count, bool combine) {
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	auto array_size = ArrayType::GetSize(input.GetType());
	idx_t array_rows = 0;
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		array_rows = index + 1 > array_rows ? index + 1 : array_rows;
	}
	auto child_count = array_rows * array_size;
	Vector child_hashes(LogicalType::HASH, child_count);
	if (child_count > 0) {
		VectorOperations::Hash(ArrayVector::GetEntry(input), child_hashes, child_count);
		child_hashes.Flatten(child_count);
	}
	auto child_data = FlatVector::GetData<hash_t>(child_hashes);
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(index)) {
			if (!combine) {
				result[i] = NULL_VALUE_HASH;
			}
			continue;
		}
		hash_t hash = combine ? result[i] : 0;
		for (idx_t k = 0; k < array_size; k++) {
			hash = CombineHashValue(hash, child_data[index * array_size + k]);
		}
		result[i] = hash;
	}
}

//! Makes the hash vector flat for count rows, spreading a constant running hash.
hash_t *FlatHashes(Vector &hashes, idx_t count) {
	if (hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		hashes.Flatten(count);
	}
	return FlatVector::GetData<hash_t>(hashes);
}

bool TakesDictionaryRoad(Vector &input) {
	return input.GetVectorType() == VectorType::DICTIONARY_VECTOR &&
	       input.GetType().InternalType() == PhysicalType::VARCHAR &&
	       DictionaryVector::DictionarySize(input).IsValid();
}

} // namespace

void VectorOperations::Hash(Vector &input, Vector &hashes, idx_t count) {
	if (TakesDictionaryRoad(input)) {
		HashStringDictionary(input, hashes, count);
		return;
	}
	switch (input.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		TemplatedHash<int8_t>(input, hashes, count);
		break;
	case PhysicalType::UINT8:
		TemplatedHash<uint8_t>(input, hashes, count);
		break;
	case PhysicalType::INT16:
		TemplatedHash<int16_t>(input, hashes, count);
		break;
	case PhysicalType::UINT16:
		TemplatedHash<uint16_t>(input, hashes, count);
		break;
	case PhysicalType::INT32:
		TemplatedHash<int32_t>(input, hashes, count);
		break;
	case PhysicalType::UINT32:
		TemplatedHash<uint32_t>(input, hashes, count);
		break;
	case PhysicalType::INT64:
		TemplatedHash<int64_t>(input, hashes, count);
		break;
	case PhysicalType::UINT64:
		TemplatedHash<uint64_t>(input, hashes, count);
		break;
	case PhysicalType::INT128:
		TemplatedHash<hugeint_t>(input, hashes, count);
		break;
	case PhysicalType::UINT128:
		TemplatedHash<uhugeint_t>(input, hashes, count);
		break;
	case PhysicalType::FLOAT:
		TemplatedHash<float>(input, hashes, count);
		break;
	case PhysicalType::DOUBLE:
		TemplatedHash<double>(input, hashes, count);
		break;
	case PhysicalType::INTERVAL:
		TemplatedHash<interval_t>(input, hashes, count);
		break;
	case PhysicalType::VARCHAR:
		TemplatedHash<string_t>(input, hashes, count);
		break;
	case PhysicalType::STRUCT: {
		auto &children = StructVector::GetEntries(input);
		VectorOperations::Hash(*children[0], hashes, count);
		for (idx_t i = 1; i < children.size(); i++) {
			VectorOperations::CombineHash(hashes, *children[i], count);
		}
		break;
	}
	case PhysicalType::LIST:
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
		FoldListHashes(input, FlatVector::GetData<hash_t>(hashes), count, false);
		break;
	case PhysicalType::ARRAY:
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
		FoldArrayHashes(input, FlatVector::GetData<hash_t>(hashes), count, false);
		break;
	default:
		ThrowInvalidHashType(input.GetType());
	}
}

void VectorOperations::CombineHash(Vector &hashes, Vector &input, idx_t count) {
	switch (input.GetType().InternalType()) {
	case PhysicalType::STRUCT: {
		for (auto &child : StructVector::GetEntries(input)) {
			VectorOperations::CombineHash(hashes, *child, count);
		}
		return;
	}
	case PhysicalType::LIST:
		FoldListHashes(input, FlatHashes(hashes, count), count, true);
		return;
	case PhysicalType::ARRAY:
		FoldArrayHashes(input, FlatHashes(hashes, count), count, true);
		return;
	default:
		break;
	}
	// scalar types: hash the input, then fold each row's hash into the running one
	Vector input_hashes(LogicalType::HASH, count);
	VectorOperations::Hash(input, input_hashes, count);
	if (hashes.GetVectorType() == VectorType::CONSTANT_VECTOR &&
	    input_hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		auto running = ConstantVector::GetData<hash_t>(hashes);
		running[0] = CombineHashValue(running[0], ConstantVector::GetData<hash_t>(input_hashes)[0]);
		return;
	}
	auto running = FlatHashes(hashes, count);
	input_hashes.Flatten(count);
	auto input_data = FlatVector::GetData<hash_t>(input_hashes);
	for (idx_t i = 0; i < count; i++) {
		running[i] = CombineHashValue(running[i], input_data[i]);
	}
}

} // namespace vellum

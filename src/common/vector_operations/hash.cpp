#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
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

// How a row's hash h lands in the hash vector.
struct HashAssign {
	inline void operator()(hash_t *hdata, idx_t row, hash_t h) const {
		hdata[row] = h;
	}
};
struct HashCombine {
	inline void operator()(hash_t *hdata, idx_t row, hash_t h) const {
		hdata[row] = CombineHashValue(hdata[row], h);
	}
};
//! Folds into a running hash that was constant: read once, never spread over the rows first.
struct HashCombineConstant {
	hash_t constant;
	inline void operator()(hash_t *hdata, idx_t row, hash_t h) const {
		hdata[row] = CombineHashValue(constant, h);
	}
};

//! The loop over the visited rows (0 .. count - 1, or rsel's first count entries). Separate
//! loops without a validity test when the input has no bitmap, and without an index lookup
//! when its selection is the identity.
template <bool HAS_RSEL, class T, class OP>
void TightLoopHash(const T *ldata, hash_t *hdata, const SelectionVector *rsel, idx_t count,
                   const SelectionVector *sel, const ValidityMask &mask, OP op) {
	if (!mask.AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
			auto idx = sel->GetIndex(ridx);
			op(hdata, ridx, mask.RowIsValidUnsafe(idx) ? Hash<T>(ldata[idx]) : NULL_VALUE_HASH);
		}
	} else if (sel->IsSet()) {
		auto indexes = sel->GetData();
		for (idx_t i = 0; i < count; i++) {
			auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
			op(hdata, ridx, Hash<T>(ldata[indexes[ridx]]));
		}
	} else {
		for (idx_t i = 0; i < count; i++) {
			auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
			op(hdata, ridx, Hash<T>(ldata[ridx]));
		}
	}
}

template <class T>
hash_t ConstantHash(Vector &input) {
	auto ldata = ConstantVector::GetData<T>(input);
	return ConstantVector::IsNull(input) ? NULL_VALUE_HASH : Hash<T>(*ldata);
}

//! Hash of a scalar type: a constant input gives a constant hash vector, computed once.
template <bool HAS_RSEL, class T>
void TemplatedLoopHash(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count) {
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		hashes.SetVectorType(VectorType::CONSTANT_VECTOR);
		*ConstantVector::GetData<hash_t>(hashes) = ConstantHash<T>(input);
		return;
	}
	hashes.SetVectorType(VectorType::FLAT_VECTOR);
	auto hdata = FlatVector::GetData<hash_t>(hashes);
	UnifiedVectorFormat idata;
	input.ToUnifiedFormat(count, idata);
	TightLoopHash<HAS_RSEL, T>(UnifiedVectorFormat::GetData<T>(idata), hdata, rsel, count, idata.sel,
	                           idata.validity, HashAssign());
}

//! CombineHash of a scalar type, after the three cases of the running hash vector's form.
template <bool HAS_RSEL, class T>
void TemplatedLoopCombineHash(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count) {
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR &&
	    hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		auto hdata = ConstantVector::GetData<hash_t>(hashes);
		*hdata = CombineHashValue(*hdata, ConstantHash<T>(input));
		return;
	}
	UnifiedVectorFormat idata;
	input.ToUnifiedFormat(count, idata);
	auto ldata = UnifiedVectorFormat::GetData<T>(idata);
	if (hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		HashCombineConstant op {*ConstantVector::GetData<hash_t>(hashes)};
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
		TightLoopHash<HAS_RSEL, T>(ldata, FlatVector::GetData<hash_t>(hashes), rsel, count, idata.sel,
		                           idata.validity, op);
	} else {
		TightLoopHash<HAS_RSEL, T>(ldata, FlatVector::GetData<hash_t>(hashes), rsel, count, idata.sel,
		                           idata.validity, HashCombine());
	}
}

//! Strings of a dictionary of known size: each entry is hashed once (and cached with the
//! dictionary); rows only gather the hash of their entry.
template <bool HAS_RSEL, bool FIRST_HASH>
void DictionaryLoopHash(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count) {
	auto &cached = const_cast<Vector &>(DictionaryVector::GetCachedHashes(input));
	auto &dictionary_sel = DictionaryVector::SelVector(input);
	if (cached.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		// every entry hashes alike: the slice is a constant
		auto cached_hash = *ConstantVector::GetData<hash_t>(cached);
		if (FIRST_HASH || hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			auto running = FIRST_HASH ? 0 : *ConstantVector::GetData<hash_t>(hashes);
			hashes.SetVectorType(VectorType::CONSTANT_VECTOR);
			*ConstantVector::GetData<hash_t>(hashes) = FIRST_HASH ? cached_hash : CombineHashValue(running, cached_hash);
			return;
		}
		auto hdata = FlatVector::GetData<hash_t>(hashes);
		for (idx_t i = 0; i < count; i++) {
			auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
			hdata[ridx] = CombineHashValue(hdata[ridx], cached_hash);
		}
		return;
	}
	UnifiedVectorFormat cached_data;
	cached.ToUnifiedFormat(cached.GetVectorType() == VectorType::FLAT_VECTOR ? 0 : count, cached_data);
	auto cdata = UnifiedVectorFormat::GetData<hash_t>(cached_data);
	hash_t *hdata;
	hash_t constant = 0;
	bool from_constant = false;
	if (FIRST_HASH) {
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
	} else if (hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		constant = *ConstantVector::GetData<hash_t>(hashes);
		from_constant = true;
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
	}
	hdata = FlatVector::GetData<hash_t>(hashes);
	for (idx_t i = 0; i < count; i++) {
		auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
		auto h = cdata[cached_data.sel->GetIndex(dictionary_sel.GetIndex(ridx))];
		if (FIRST_HASH) {
			hdata[ridx] = h;
		} else {
			hdata[ridx] = CombineHashValue(from_constant ? constant : hdata[ridx], h);
		}
	}
}

//! Makes the hash vector flat for the LIST and ARRAY roads. Under CombineHash a constant
//! running hash is spread over the visited rows, so that each starts from it.
template <bool HAS_RSEL, bool FIRST_HASH>
hash_t *PrepareNestedHashes(Vector &hashes, const SelectionVector *rsel, idx_t count) {
	if (!FIRST_HASH && hashes.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		auto constant = *ConstantVector::GetData<hash_t>(hashes);
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
		auto hdata = FlatVector::GetData<hash_t>(hashes);
		for (idx_t i = 0; i < count; i++) {
			hdata[HAS_RSEL ? rsel->GetIndex(i) : i] = constant;
		}
		return hdata;
	}
	if (FIRST_HASH) {
		hashes.SetVectorType(VectorType::FLAT_VECTOR);
	}
	return FlatVector::GetData<hash_t>(hashes);
}

//! Hashes count rows of child into a flat UBIGINT vector.
void HashChildFlat(Vector &child, Vector &child_hashes, idx_t child_count) {
	if (child_count == 0) {
		return;
	}
	VectorOperations::Hash(child, child_hashes, child_count);
	child_hashes.Flatten(child_count);
}

//! LIST: the whole child is hashed once, then the element hashes are folded level by level
//! over a shrinking selection of the rows that still have elements: level j folds element j
//! of every row that has one. Empty and NULL lists hash as NULL under Hash and leave the
//! running hash unchanged under CombineHash.
template <bool HAS_RSEL, bool FIRST_HASH>
void ListLoopHash(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count) {
	auto hdata = PrepareNestedHashes<HAS_RSEL, FIRST_HASH>(hashes, rsel, count);
	UnifiedVectorFormat idata;
	input.ToUnifiedFormat(count, idata);
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(idata);
	auto &child = ListVector::GetEntry(input);
	auto child_count = ListVector::GetListSize(input);
	Vector child_hashes(LogicalType::HASH, child_count);
	HashChildFlat(child, child_hashes, child_count);
	auto chdata = FlatVector::GetData<hash_t>(child_hashes);

	// the cursor is indexed by row; rows stay below the vector capacity except when a nested
	// list's child is hashed whole, which may be longer
	idx_t cursor_size = DEFAULT_VECTOR_CAPACITY;
	for (idx_t i = 0; i < count; i++) {
		auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
		if (ridx >= cursor_size) {
			cursor_size = ridx + 1;
		}
	}
	uint32_t stack_cursor[DEFAULT_VECTOR_CAPACITY];
	unsafe_unique_array<uint32_t> heap_cursor;
	uint32_t *cursor = stack_cursor;
	if (cursor_size > DEFAULT_VECTOR_CAPACITY) {
		heap_cursor = make_unsafe_uniq_array_uninitialized<uint32_t>(cursor_size);
		cursor = heap_cursor.get();
	}

	SelectionVector active(count);
	idx_t active_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
		auto lidx = idata.sel->GetIndex(ridx);
		if (idata.validity.RowIsValid(lidx) && entries[lidx].length > 0) {
			active.SetIndex(active_count++, ridx);
			cursor[ridx] = static_cast<uint32_t>(entries[lidx].offset);
		} else if (FIRST_HASH) {
			hdata[ridx] = NULL_VALUE_HASH;
		}
	}

	idx_t level = 0;
	while (active_count > 0) {
		idx_t still_active = 0;
		for (idx_t i = 0; i < active_count; i++) {
			auto ridx = active.GetIndex(i);
			auto element_hash = chdata[cursor[ridx]];
			if (FIRST_HASH && level == 0) {
				hdata[ridx] = element_hash;
			} else {
				hdata[ridx] = CombineHashValue(hdata[ridx], element_hash);
			}
			if (entries[idata.sel->GetIndex(ridx)].length > level + 1) {
				cursor[ridx]++;
				active.SetIndex(still_active++, ridx);
			}
		}
		active_count = still_active;
		level++;
	}
}

//! ARRAY: the n element hashes of each row are folded in order (from 0 under Hash, so the
//! first fold leaves the first element's hash). A flat or constant input without a result
//! selection hashes its child in one call; otherwise the elements of the visited rows are
//! gathered through one selection and hashed in one call.
template <bool HAS_RSEL, bool FIRST_HASH>
void ArrayLoopHash(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count) {
	auto hdata = PrepareNestedHashes<HAS_RSEL, FIRST_HASH>(hashes, rsel, count);
	UnifiedVectorFormat idata;
	input.ToUnifiedFormat(count, idata);
	auto &child = ArrayVector::GetEntry(input);
	auto array_size = ArrayType::GetSize(input.GetType());
	auto vector_type = input.GetVectorType();

	Vector element_hashes(LogicalType::HASH, idx_t(0));
	bool bulk = !HAS_RSEL && (vector_type == VectorType::FLAT_VECTOR || vector_type == VectorType::CONSTANT_VECTOR);
	if (bulk) {
		auto child_count = array_size * (vector_type == VectorType::CONSTANT_VECTOR ? 1 : count);
		element_hashes.Initialize(false, child_count);
		HashChildFlat(child, element_hashes, child_count);
	} else {
		// element k of the i-th visited row lands at i * n + k
		SelectionVector element_sel(count * array_size);
		for (idx_t i = 0; i < count; i++) {
			auto lidx = idata.sel->GetIndex(HAS_RSEL ? rsel->GetIndex(i) : i);
			for (idx_t k = 0; k < array_size; k++) {
				element_sel.SetIndex(i * array_size + k, lidx * array_size + k);
			}
		}
		auto element_count = count * array_size;
		element_hashes.Initialize(false, element_count);
		if (element_count > 0) {
			Vector elements(child, element_sel, element_count);
			HashChildFlat(elements, element_hashes, element_count);
		}
	}
	auto ehdata = FlatVector::GetData<hash_t>(element_hashes);
	for (idx_t i = 0; i < count; i++) {
		auto ridx = HAS_RSEL ? rsel->GetIndex(i) : i;
		auto lidx = idata.sel->GetIndex(ridx);
		if (!idata.validity.RowIsValid(lidx)) {
			if (FIRST_HASH) {
				hdata[ridx] = NULL_VALUE_HASH;
			}
			continue;
		}
		auto first_element = (bulk ? lidx : i) * array_size;
		hash_t h = FIRST_HASH ? 0 : hdata[ridx];
		for (idx_t k = 0; k < array_size; k++) {
			h = CombineHashValue(h, ehdata[first_element + k]);
		}
		hdata[ridx] = h;
	}
}

//! Strings of a dictionary that records its size are hashed through the dictionary's hash
//! cache. A dictionary made without a cache slot takes the ordinary road, with equal results.
bool DictionaryHasSizeAndStrings(Vector &input) {
	return input.GetVectorType() == VectorType::DICTIONARY_VECTOR &&
	       DictionaryVector::DictionarySize(input).IsValid() &&
	       input.GetType().InternalType() == PhysicalType::VARCHAR;
}

template <bool HAS_RSEL>
void HashTypeSwitch(Vector &input, Vector &hashes, const SelectionVector *rsel, idx_t count, bool dictionary_road) {
	if (dictionary_road) {
		DictionaryLoopHash<HAS_RSEL, true>(input, hashes, rsel, count);
		return;
	}
	switch (input.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		TemplatedLoopHash<HAS_RSEL, int8_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT16:
		TemplatedLoopHash<HAS_RSEL, int16_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT32:
		TemplatedLoopHash<HAS_RSEL, int32_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT64:
		TemplatedLoopHash<HAS_RSEL, int64_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT8:
		TemplatedLoopHash<HAS_RSEL, uint8_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT16:
		TemplatedLoopHash<HAS_RSEL, uint16_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT32:
		TemplatedLoopHash<HAS_RSEL, uint32_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT64:
		TemplatedLoopHash<HAS_RSEL, uint64_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT128:
		TemplatedLoopHash<HAS_RSEL, hugeint_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT128:
		TemplatedLoopHash<HAS_RSEL, uhugeint_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::FLOAT:
		TemplatedLoopHash<HAS_RSEL, float>(input, hashes, rsel, count);
		break;
	case PhysicalType::DOUBLE:
		TemplatedLoopHash<HAS_RSEL, double>(input, hashes, rsel, count);
		break;
	case PhysicalType::INTERVAL:
		TemplatedLoopHash<HAS_RSEL, interval_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::VARCHAR:
		TemplatedLoopHash<HAS_RSEL, string_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::STRUCT: {
		// a NULL struct row hashes through its children's values at that row
		auto &children = StructVector::GetEntries(input);
		if (HAS_RSEL) {
			VectorOperations::Hash(*children[0], hashes, *rsel, count);
		} else {
			VectorOperations::Hash(*children[0], hashes, count);
		}
		for (idx_t i = 1; i < children.size(); i++) {
			if (HAS_RSEL) {
				VectorOperations::CombineHash(hashes, *children[i], *rsel, count);
			} else {
				VectorOperations::CombineHash(hashes, *children[i], count);
			}
		}
		break;
	}
	case PhysicalType::LIST:
		ListLoopHash<HAS_RSEL, true>(input, hashes, rsel, count);
		break;
	case PhysicalType::ARRAY:
		ArrayLoopHash<HAS_RSEL, true>(input, hashes, rsel, count);
		break;
	default:
		ThrowInvalidHashType(input.GetType());
	}
}

template <bool HAS_RSEL>
void CombineHashTypeSwitch(Vector &hashes, Vector &input, const SelectionVector *rsel, idx_t count,
                           bool dictionary_road) {
	if (dictionary_road) {
		DictionaryLoopHash<HAS_RSEL, false>(input, hashes, rsel, count);
		return;
	}
	switch (input.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		TemplatedLoopCombineHash<HAS_RSEL, int8_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT16:
		TemplatedLoopCombineHash<HAS_RSEL, int16_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT32:
		TemplatedLoopCombineHash<HAS_RSEL, int32_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT64:
		TemplatedLoopCombineHash<HAS_RSEL, int64_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT8:
		TemplatedLoopCombineHash<HAS_RSEL, uint8_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT16:
		TemplatedLoopCombineHash<HAS_RSEL, uint16_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT32:
		TemplatedLoopCombineHash<HAS_RSEL, uint32_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT64:
		TemplatedLoopCombineHash<HAS_RSEL, uint64_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::INT128:
		TemplatedLoopCombineHash<HAS_RSEL, hugeint_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::UINT128:
		TemplatedLoopCombineHash<HAS_RSEL, uhugeint_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::FLOAT:
		TemplatedLoopCombineHash<HAS_RSEL, float>(input, hashes, rsel, count);
		break;
	case PhysicalType::DOUBLE:
		TemplatedLoopCombineHash<HAS_RSEL, double>(input, hashes, rsel, count);
		break;
	case PhysicalType::INTERVAL:
		TemplatedLoopCombineHash<HAS_RSEL, interval_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::VARCHAR:
		TemplatedLoopCombineHash<HAS_RSEL, string_t>(input, hashes, rsel, count);
		break;
	case PhysicalType::STRUCT:
		for (auto &child : StructVector::GetEntries(input)) {
			if (HAS_RSEL) {
				VectorOperations::CombineHash(hashes, *child, *rsel, count);
			} else {
				VectorOperations::CombineHash(hashes, *child, count);
			}
		}
		break;
	case PhysicalType::LIST:
		ListLoopHash<HAS_RSEL, false>(input, hashes, rsel, count);
		break;
	case PhysicalType::ARRAY:
		ArrayLoopHash<HAS_RSEL, false>(input, hashes, rsel, count);
		break;
	default:
		ThrowInvalidHashType(input.GetType());
	}
}

} // namespace

bool VectorOperations::TakesDictionaryHashRoad(Vector &input) {
	return DictionaryHasSizeAndStrings(input) && DictionaryVector::Child(input).cached_hashes;
}

void VectorOperations::Hash(Vector &input, Vector &hashes, idx_t count) {
	HashTypeSwitch<false>(input, hashes, nullptr, count, TakesDictionaryHashRoad(input));
}

void VectorOperations::Hash(Vector &input, Vector &hashes, const SelectionVector &rsel, idx_t count) {
	HashTypeSwitch<true>(input, hashes, &rsel, count, TakesDictionaryHashRoad(input));
}

void VectorOperations::CombineHash(Vector &hashes, Vector &input, idx_t count) {
	CombineHashTypeSwitch<false>(hashes, input, nullptr, count, TakesDictionaryHashRoad(input));
}

void VectorOperations::CombineHash(Vector &hashes, Vector &input, const SelectionVector &rsel, idx_t count) {
	CombineHashTypeSwitch<true>(hashes, input, &rsel, count, TakesDictionaryHashRoad(input));
}

} // namespace vellum

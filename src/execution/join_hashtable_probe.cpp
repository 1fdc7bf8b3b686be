// The probe side of the join hash table: finding the chains of a probe chunk, walking them
// per join type, and scanning the stored rows after probing.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/join_hashtable_row_word.hpp"
#include "vellum/execution/operator/join/physical_join.hpp"

#include <atomic>

namespace vellum {

//===--------------------------------------------------------------------===//
// Finding the chains
//===--------------------------------------------------------------------===//
JoinHashTable::ScanStructure::ScanStructure(JoinHashTable &ht_p, TupleDataChunkState &key_state_p)
    : key_state(key_state_p), pointers(LogicalType::POINTER), count(0), scan_sel(DEFAULT_VECTOR_CAPACITY),
      chain_match_sel(DEFAULT_VECTOR_CAPACITY), chain_miss_sel(DEFAULT_VECTOR_CAPACITY),
      found_match(make_unsafe_uniq_array_uninitialized<bool>(DEFAULT_VECTOR_CAPACITY)), ht(ht_p), finished(false),
      idle(true), has_row_sel(false), result_pointers(LogicalType::POINTER), result_sel(DEFAULT_VECTOR_CAPACITY),
      stash_count(0) {
}

void JoinHashTable::InitializeScanStructure(ScanStructure &scan_structure, DataChunk &keys,
                                            TupleDataChunkState &key_state, const SelectionVector *&current_sel) {
	scan_structure.finished = false;
	scan_structure.idle = false;
	scan_structure.stash_count = 0;
	if (join_type != JoinType::INNER) {
		std::fill_n(scan_structure.found_match.get(), DEFAULT_VECTOR_CAPACITY, false);
	}
	TupleDataCollection::ToUnifiedFormat(key_state, keys);
	scan_structure.count = PrepareKeys(keys, key_state.vector_data, current_sel, scan_structure.scan_sel, false);
	scan_structure.has_row_sel = scan_structure.count < keys.RowCount();
}

void JoinHashTable::Probe(ScanStructure &scan_structure, DataChunk &keys, TupleDataChunkState &key_state,
                          ProbeState &probe_state, optional_ptr<Vector> precomputed_hashes) {
	const SelectionVector *current_sel;
	InitializeScanStructure(scan_structure, keys, key_state, current_sel);
	if (scan_structure.count == 0) {
		return;
	}
	Vector computed(LogicalType::UBIGINT);
	Vector *hashes = precomputed_hashes.get();
	if (!hashes) {
		Hash(keys, *current_sel, scan_structure.count, computed);
		hashes = &computed;
	}
	GetRowPointers(keys, key_state, probe_state, *hashes, current_sel, scan_structure.count, scan_structure.pointers,
	               scan_structure.scan_sel, scan_structure.has_row_sel);
}

void JoinHashTable::GetRowPointers(DataChunk &keys, TupleDataChunkState &key_state, ProbeState &state,
                                   Vector &hashes_v, const SelectionVector *row_sel, idx_t &count,
                                   Vector &pointers_v, SelectionVector &match_sel, bool has_row_sel) {
	auto search_slots = FlatVector::GetData<uint64_t>(state.search_slots);
	auto row_slots = FlatVector::GetData<uint64_t>(state.row_slots);
	auto pointers = FlatVector::GetData<data_ptr_t>(pointers_v);
	auto &candidate_sel = state.salt_match_sel;

	if (has_row_sel) {
		UnifiedVectorFormat hash_format;
		hashes_v.ToUnifiedFormat(keys.RowCount(), hash_format);
		auto hash_data = UnifiedVectorFormat::GetData<hash_t>(hash_format);
		for (idx_t i = 0; i < count; i++) {
			search_slots[i] = hash_data[hash_format.sel->GetIndex(row_sel->GetIndex(i))];
		}
	} else {
		UnifiedVectorFormat hash_format;
		hashes_v.ToUnifiedFormat(count, hash_format);
		auto hash_data = UnifiedVectorFormat::GetData<hash_t>(hash_format);
		for (idx_t i = 0; i < count; i++) {
			search_slots[i] = hash_data[hash_format.sel->GetIndex(i)];
		}
		row_sel = FlatVector::IncrementalSelectionVector();
	}

	// first pass: skip slots of other salts without touching any row
	idx_t candidate_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto row = row_sel->GetIndex(i);
		auto hash = search_slots[i];
		auto salt = hash | ADDRESS_MASK;
		auto slot = hash & bitmask;
		auto entry = entries[slot];
		while (entry != 0 && (entry | ADDRESS_MASK) != salt) {
			slot = (slot + 1) & bitmask;
			entry = entries[slot];
		}
		if (entry != 0) {
			candidate_sel.SetIndex(candidate_count++, row);
			pointers[row] = reinterpret_cast<data_ptr_t>(entry & ADDRESS_MASK);
			row_slots[row] = slot | (entry & SALT_MASK);
		}
	}

	idx_t results = 0;
	while (candidate_count > 0) {
		idx_t no_match_count = 0;
		auto match_count = build_matcher.Match(keys, key_state.vector_data, candidate_sel, candidate_count, pointers_v,
		                                       &state.key_no_match_sel, no_match_count);
		for (idx_t i = 0; i < match_count; i++) {
			match_sel.SetIndex(results++, candidate_sel.GetIndex(i));
		}
		if (no_match_count == 0) {
			break;
		}
		// a slot holds one key only: a row whose key differs moves on to the next slot
		for (idx_t j = 0; j < no_match_count; j++) {
			auto row = state.key_no_match_sel.GetIndex(j);
			search_slots[j] = (row_slots[row] + 1) & (bitmask | SALT_MASK);
		}
		candidate_count = 0;
		for (idx_t j = 0; j < no_match_count; j++) {
			auto row = state.key_no_match_sel.GetIndex(j);
			auto value = search_slots[j];
			auto salt = value | ADDRESS_MASK;
			auto slot = value & bitmask;
			auto entry = entries[slot];
			while (entry != 0 && (entry | ADDRESS_MASK) != salt) {
				slot = (slot + 1) & bitmask;
				entry = entries[slot];
			}
			if (entry != 0) {
				candidate_sel.SetIndex(candidate_count++, row);
				pointers[row] = reinterpret_cast<data_ptr_t>(entry & ADDRESS_MASK);
				row_slots[row] = slot | (entry & SALT_MASK);
			}
		}
	}
	count = results;
}

//===--------------------------------------------------------------------===//
// Walking the chains
//===--------------------------------------------------------------------===//
idx_t JoinHashTable::ScanStructure::ResolvePredicates(DataChunk &keys, SelectionVector &match_sel,
                                                      SelectionVector *miss_sel) {
	for (idx_t i = 0; i < count; i++) {
		match_sel.SetIndex(i, scan_sel.GetIndex(i));
	}
	idx_t match_count = count;
	if (ht.has_other_predicates) {
		idx_t no_match_count = 0;
		auto &matcher = miss_sel ? *ht.probe_miss_matcher : *ht.probe_matcher;
		match_count = matcher.Match(keys, key_state.vector_data, match_sel, count, pointers, miss_sel, no_match_count);
	}
	ht.probe_match_count.fetch_add(match_count, std::memory_order_relaxed);
	return match_count;
}

void JoinHashTable::ScanStructure::AdvancePointers(const SelectionVector &sel, idx_t sel_count) {
	if (!ht.has_chains.load(std::memory_order_relaxed)) {
		count = 0;
		return;
	}
	auto ptrs = FlatVector::GetData<data_ptr_t>(pointers);
	idx_t new_count = 0;
	for (idx_t i = 0; i < sel_count; i++) {
		auto row = sel.GetIndex(i);
		auto next = LoadRowWord(ptrs[row] + ht.hash_offset);
		ptrs[row] = reinterpret_cast<data_ptr_t>(next);
		if (next != 0) {
			scan_sel.SetIndex(new_count++, row);
		}
	}
	count = new_count;
}

void JoinHashTable::ScanStructure::AdvancePointers() {
	// scan_sel is rewritten in place: entry i is read before entry new_count <= i is written
	AdvancePointers(scan_sel, count);
}

void JoinHashTable::ScanStructure::GatherResult(Vector &result, const SelectionVector &result_vector,
                                                const SelectionVector &sel_vector, idx_t gather_count,
                                                idx_t col_idx) {
	ht.data_collection->Gather(pointers, sel_vector, gather_count, col_idx, result, result_vector, nullptr);
}

void JoinHashTable::ScanStructure::GatherResult(Vector &result, const SelectionVector &sel_vector,
                                                idx_t gather_count, idx_t col_idx) {
	GatherResult(result, *FlatVector::IncrementalSelectionVector(), sel_vector, gather_count, col_idx);
}

void JoinHashTable::ScanStructure::GatherResult(Vector &result, idx_t gather_count, idx_t col_idx) {
	ht.data_collection->Gather(result_pointers, *FlatVector::IncrementalSelectionVector(), gather_count, col_idx,
	                           result, *FlatVector::IncrementalSelectionVector(), nullptr);
}

void JoinHashTable::ScanStructure::Next(DataChunk &keys, DataChunk &left, DataChunk &result) {
	if (finished) {
		return;
	}
	switch (ht.join_type) {
	case JoinType::INNER:
	case JoinType::RIGHT:
		NextInnerJoin(keys, left, result);
		break;
	case JoinType::LEFT:
	case JoinType::FULL:
		NextLeftJoin(keys, left, result);
		break;
	case JoinType::SEMI:
		NextSemiJoin(keys, left, result);
		break;
	case JoinType::ANTI:
		NextAntiJoin(keys, left, result);
		break;
	case JoinType::MARK:
		NextMarkJoin(keys, left, result);
		break;
	case JoinType::SINGLE:
		NextSingleJoin(keys, left, result);
		break;
	case JoinType::RIGHT_SEMI:
	case JoinType::RIGHT_ANTI:
		NextRightSemiOrAntiJoin(keys);
		break;
	default:
		throw InternalException("Unhandled join type in JoinHashTable");
	}
}

static inline void SetFoundFlag(data_ptr_t row, idx_t found_offset) {
	reinterpret_cast<std::atomic<bool> *>(row + found_offset)->store(true, std::memory_order_relaxed);
}

static inline bool GetFoundFlag(data_ptr_t row, idx_t found_offset) {
	return reinterpret_cast<std::atomic<bool> *>(row + found_offset)->load(std::memory_order_relaxed);
}

idx_t JoinHashTable::ScanStructure::ScanInnerJoin(DataChunk &keys, SelectionVector &result_vector) {
	while (true) {
		auto result_count = ResolvePredicates(keys, result_vector, nullptr);
		if (ht.join_type != JoinType::INNER) {
			for (idx_t i = 0; i < result_count; i++) {
				found_match[result_vector.GetIndex(i)] = true;
			}
		}
		if (result_count > 0) {
			return result_count;
		}
		AdvancePointers();
		if (count == 0) {
			return 0;
		}
	}
}

void JoinHashTable::ScanStructure::UpdateCompactionBuffer(idx_t base_count, SelectionVector &result_vector,
                                                          idx_t result_count) {
	auto ptrs = FlatVector::GetData<data_ptr_t>(pointers);
	auto target = FlatVector::GetData<data_ptr_t>(result_pointers);
	for (idx_t i = 0; i < result_count; i++) {
		auto row = result_vector.GetIndex(i);
		result_sel.SetIndex(base_count + i, row);
		target[base_count + i] = ptrs[row];
	}
}

void JoinHashTable::ScanStructure::NextInnerJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	if (count == 0) {
		return;
	}
	auto left_columns = left.ColumnCount();
	auto ptrs = FlatVector::GetData<data_ptr_t>(pointers);
	idx_t base_count = 0;
	while (count > 0) {
		idx_t result_count;
		if (stash_count > 0) {
			chain_match_sel.Initialize(stash_sel);
			result_count = stash_count;
			stash_count = 0;
		} else {
			result_count = ScanInnerJoin(keys, chain_match_sel);
		}
		if (result_count > 0) {
			if (base_count + result_count > DEFAULT_VECTOR_CAPACITY) {
				// does not fit: keep the batch for the next call instead of splitting it
				stash_sel.Initialize(chain_match_sel);
				stash_count = result_count;
				break;
			}
			if (PropagatesBuildSide(ht.join_type)) {
				for (idx_t i = 0; i < result_count; i++) {
					SetFoundFlag(ptrs[chain_match_sel.GetIndex(i)], ht.found_offset);
				}
			}
			if (!ht.has_chains.load(std::memory_order_relaxed)) {
				result.Slice(left, chain_match_sel, result_count);
				for (idx_t j = 0; j < ht.output_columns.size(); j++) {
					GatherResult(result.columns[left_columns + j], chain_match_sel, result_count,
					             ht.output_columns[j]);
				}
				AdvancePointers();
				return;
			}
			UpdateCompactionBuffer(base_count, chain_match_sel, result_count);
			base_count += result_count;
		}
		AdvancePointers();
	}
	if (base_count > 0) {
		result.Slice(left, result_sel, base_count);
		for (idx_t j = 0; j < ht.output_columns.size(); j++) {
			GatherResult(result.columns[left_columns + j], base_count, ht.output_columns[j]);
		}
	}
}

void JoinHashTable::ScanStructure::NextLeftJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	NextInnerJoin(keys, left, result);
	if (result.RowCount() > 0) {
		return;
	}
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	idx_t remaining = 0;
	for (idx_t row = 0; row < left.RowCount(); row++) {
		if (!found_match[row]) {
			sel.SetIndex(remaining++, row);
		}
	}
	if (remaining > 0) {
		result.Slice(left, sel, remaining);
		for (idx_t i = left.ColumnCount(); i < result.ColumnCount(); i++) {
			result.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result.columns[i], true);
		}
	}
	finished = true;
}

void JoinHashTable::ScanStructure::ScanKeyMatches(DataChunk &keys) {
	while (count > 0) {
		auto match_count = ResolvePredicates(keys, chain_match_sel, &chain_miss_sel);
		for (idx_t i = 0; i < match_count; i++) {
			found_match[chain_match_sel.GetIndex(i)] = true;
		}
		AdvancePointers(chain_miss_sel, count - match_count);
	}
}

void JoinHashTable::ScanStructure::NextSemiJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	ScanKeyMatches(keys);
	PhysicalJoin::ConstructSemiJoinResult(left, result, found_match.get());
	finished = true;
}

void JoinHashTable::ScanStructure::NextAntiJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	ScanKeyMatches(keys);
	PhysicalJoin::ConstructAntiJoinResult(left, result, found_match.get());
	finished = true;
}

void JoinHashTable::ScanStructure::NextRightSemiOrAntiJoin(DataChunk &keys) {
	auto ptrs = FlatVector::GetData<data_ptr_t>(pointers);
	while (count > 0) {
		auto match_count = ResolvePredicates(keys, chain_match_sel, nullptr);
		for (idx_t i = 0; i < match_count; i++) {
			auto row = chain_match_sel.GetIndex(i);
			auto build_row = ptrs[row];
			if (ht.has_other_predicates) {
				// the rest of the chain shares the keys but not necessarily the other conditions
				SetFoundFlag(build_row, ht.found_offset);
				continue;
			}
			if (GetFoundFlag(build_row, ht.found_offset)) {
				// marked by another probe row already, with the rest of its chain
				ptrs[row] = ht.chain_end.get();
				continue;
			}
			while (true) {
				SetFoundFlag(build_row, ht.found_offset);
				auto next = LoadRowWord(build_row + ht.hash_offset);
				if (next == 0) {
					break;
				}
				build_row = reinterpret_cast<data_ptr_t>(next);
			}
			ptrs[row] = build_row;
		}
		AdvancePointers();
	}
	finished = true;
}

void JoinHashTable::ScanStructure::ConstructMarkJoinResult(DataChunk &join_keys, DataChunk &child,
                                                           DataChunk &result) {
	result.SetRowCount(child.RowCount());
	for (idx_t i = 0; i < child.ColumnCount(); i++) {
		result.columns[i].Reference(child.columns[i]);
	}
	auto &mark = result.columns.back();
	mark.SetVectorType(VectorType::FLAT_VECTOR);
	auto &validity = FlatVector::Validity(mark);
	for (idx_t col = 0; col < join_keys.ColumnCount(); col++) {
		if (ht.null_values_are_equal[col]) {
			continue;
		}
		UnifiedVectorFormat format;
		join_keys.columns[col].ToUnifiedFormat(join_keys.RowCount(), format);
		if (format.validity.AllValid()) {
			continue;
		}
		for (idx_t row = 0; row < join_keys.RowCount(); row++) {
			if (!format.validity.RowIsValid(format.sel->GetIndex(row))) {
				validity.SetInvalid(row);
			}
		}
	}
	auto data = FlatVector::GetData<bool>(mark);
	for (idx_t row = 0; row < child.RowCount(); row++) {
		data[row] = found_match[row];
	}
	if (ht.has_null) {
		for (idx_t row = 0; row < child.RowCount(); row++) {
			if (!data[row]) {
				validity.SetInvalid(row);
			}
		}
	}
}

void JoinHashTable::ScanStructure::NextMarkJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	ScanKeyMatches(keys);
	ConstructMarkJoinResult(keys, left, result);
	finished = true;
}

void JoinHashTable::ScanStructure::NextSingleJoin(DataChunk &keys, DataChunk &left, DataChunk &result) {
	SelectionVector single_sel(DEFAULT_VECTOR_CAPACITY);
	idx_t single_count = 0;
	while (count > 0) {
		auto match_count = ResolvePredicates(keys, chain_match_sel, &chain_miss_sel);
		for (idx_t i = 0; i < match_count; i++) {
			auto row = chain_match_sel.GetIndex(i);
			found_match[row] = true;
			single_sel.SetIndex(single_count++, row);
		}
		AdvancePointers(chain_miss_sel, count - match_count);
	}
	auto left_columns = left.ColumnCount();
	for (idx_t i = 0; i < left_columns; i++) {
		result.columns[i].Reference(left.columns[i]);
	}
	for (idx_t j = 0; j < ht.output_columns.size(); j++) {
		auto &vector = result.columns[left_columns + j];
		vector.SetVectorType(VectorType::FLAT_VECTOR);
		for (idx_t row = 0; row < left.RowCount(); row++) {
			if (!found_match[row]) {
				FlatVector::SetNull(vector, row, true);
			}
		}
		GatherResult(vector, single_sel, single_sel, single_count, ht.output_columns[j]);
	}
	result.SetRowCount(left.RowCount());
	finished = true;

	if (ht.error_on_multiple_matches && single_count > 0) {
		// a second row in the chain of any matched row is a second result of the subquery
		AdvancePointers(single_sel, single_count);
		if (count > 0 && ResolvePredicates(keys, chain_match_sel, nullptr) > 0) {
			throw InvalidInputException(
			    "More than one row returned by a subquery used as an expression - scalar subqueries can only return "
			    "a single row.\n\nUse \"SET scalar_subquery_error_on_multiple_rows=false\" to revert to previous "
			    "behavior of returning a random row.");
		}
		count = 0;
	}
}

//===--------------------------------------------------------------------===//
// Scans over the stored rows
//===--------------------------------------------------------------------===//
JoinHashTable::JoinHTScanState::JoinHTScanState(TupleDataCollection &collection, idx_t chunk_begin, idx_t chunk_end,
                                                TupleDataPinProperties properties)
    : iterator(collection, properties, chunk_begin, chunk_end, false) {
}

void JoinHashTable::ScanFullOuter(JoinHTScanState &state, Vector &addresses, DataChunk &result) const {
	auto &iterator = state.iterator;
	if (iterator.Done()) {
		return;
	}
	const bool wanted = join_type == JoinType::RIGHT_SEMI;
	auto key_locations = FlatVector::GetData<data_ptr_t>(addresses);
	idx_t found_entries = 0;
	do {
		auto chunk_count = iterator.GetCurrentChunkCount();
		auto row_locations = iterator.GetRowLocations();
		for (idx_t i = state.chunk_offset; i < chunk_count; i++) {
			auto row = row_locations[i];
			if (GetFoundFlag(row, found_offset) == wanted) {
				key_locations[found_entries++] = row;
				if (found_entries == DEFAULT_VECTOR_CAPACITY) {
					state.chunk_offset = i + 1;
					break;
				}
			}
		}
		if (found_entries == DEFAULT_VECTOR_CAPACITY) {
			break;
		}
		state.chunk_offset = 0;
	} while (iterator.Next());

	if (found_entries == 0) {
		return;
	}
	result.SetRowCount(found_entries);
	idx_t left_column_count = 0;
	if (join_type != JoinType::RIGHT_SEMI && join_type != JoinType::RIGHT_ANTI) {
		left_column_count = result.ColumnCount() - output_columns.size();
		for (idx_t i = 0; i < left_column_count; i++) {
			result.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result.columns[i], true);
		}
	}
	for (idx_t j = 0; j < output_columns.size(); j++) {
		data_collection->Gather(addresses, *FlatVector::IncrementalSelectionVector(), found_entries, output_columns[j],
		                        result.columns[left_column_count + j], *FlatVector::IncrementalSelectionVector(),
		                        nullptr);
	}
}

idx_t JoinHashTable::FillWithHTOffsets(JoinHTScanState &state, Vector &addresses) {
	auto key_locations = FlatVector::GetData<data_ptr_t>(addresses);
	idx_t key_count = 0;
	auto &iterator = state.iterator;
	if (iterator.Done()) {
		return 0;
	}
	do {
		auto chunk_count = iterator.GetCurrentChunkCount();
		auto row_locations = iterator.GetRowLocations();
		for (idx_t i = 0; i < chunk_count; i++) {
			key_locations[key_count + i] = row_locations[i];
		}
		key_count += chunk_count;
	} while (iterator.Next());
	return key_count;
}

} // namespace vellum

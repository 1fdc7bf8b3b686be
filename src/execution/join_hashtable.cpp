// The build side of the join hash table: storing rows, sizing the pointer table and entering
// rows into it. The probe and the scans are in join_hashtable_probe.cpp.

#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/join_hashtable_row_word.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/operator/join/physical_join.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

JoinHashTable::SharedState::SharedState()
    : rhs_row_locations(LogicalType::POINTER), salt_match_sel(DEFAULT_VECTOR_CAPACITY),
      key_no_match_sel(DEFAULT_VECTOR_CAPACITY) {
}

JoinHashTable::InsertState::InsertState(const JoinHashTable &ht)
    : salts(LogicalType::UBIGINT), remaining_sel(DEFAULT_VECTOR_CAPACITY), key_match_sel(DEFAULT_VECTOR_CAPACITY) {
	key_data.Initialize(Allocator::DefaultAllocator(), ht.equality_types);
	TupleDataCollection::InitializeChunkState(key_state, ht.equality_types);
}

JoinHashTable::ProbeState::ProbeState() : row_slots(LogicalType::UBIGINT), search_slots(LogicalType::UBIGINT) {
}

static bool IsEqualityLike(ExpressionType type) {
	return type == ExpressionType::COMPARE_EQUAL || type == ExpressionType::COMPARE_NOT_DISTINCT_FROM;
}

JoinHashTable::JoinHashTable(ClientContext &context, const PhysicalOperator &op,
                             const vector<JoinCondition> &conditions_p, vector<LogicalType> build_types_p,
                             JoinType type, const vector<idx_t> &output_columns_p)
    : context(context), op(op), buffer_manager(BufferManager::GetBufferManager(context)), conditions(conditions_p),
      build_types(std::move(build_types_p)), output_columns(output_columns_p), has_other_predicates(false),
      has_chains(false), capacity(DConstants::INVALID_INDEX), found_offset(0), hash_offset(0),
      found_false(Value::BOOLEAN(false)), join_type(type), finalized(false), has_null(false),
      bitmask(DConstants::INVALID_INDEX), load_factor(2.0), error_on_multiple_matches(true), probe_match_count(0),
      radix_bits(INITIAL_RADIX_BITS), entries(nullptr) {
	for (idx_t i = 0; i < conditions.size(); i++) {
		auto &condition = conditions[i];
		auto type_of_key = condition.left->return_type;
		if (IsEqualityLike(condition.comparison)) {
			equality_types.push_back(type_of_key);
			equality_predicates.push_back(condition.comparison);
			equality_predicate_columns.push_back(i);
		} else {
			other_predicates.push_back(condition.comparison);
			other_predicate_columns.push_back(i);
		}
		null_values_are_equal.push_back(condition.comparison == ExpressionType::COMPARE_DISTINCT_FROM ||
		                                condition.comparison == ExpressionType::COMPARE_NOT_DISTINCT_FROM);
		condition_types.push_back(type_of_key);
	}
	if (equality_types.empty()) {
		throw InternalException("A hash join needs at least one equality condition");
	}
	auto layout_types = condition_types;
	layout_types.insert(layout_types.end(), build_types.begin(), build_types.end());
	if (PropagatesBuildSide(join_type)) {
		layout_types.push_back(LogicalType::BOOLEAN);
	}
	layout_types.push_back(LogicalType::UBIGINT);
	layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize(layout_types, TupleDataValidityType::CAN_HAVE_NULL_VALUES,
	                   TupleDataNestednessType::TOP_LEVEL_LAYOUT);

	if (!other_predicates.empty()) {
		probe_matcher = make_uniq<RowMatcher>();
		probe_matcher->Initialize(false, *layout, other_predicates, other_predicate_columns);
		probe_miss_matcher = make_uniq<RowMatcher>();
		probe_miss_matcher->Initialize(true, *layout, other_predicates, other_predicate_columns);
		has_other_predicates = true;
	}
	build_matcher.Initialize(true, *layout, equality_predicates);

	auto &offsets = layout->GetOffsets();
	found_offset = offsets[conditions.size() + build_types.size()];
	hash_offset = offsets.back();

	sink_collection =
	    make_uniq<RadixPartitionedTupleData>(buffer_manager, layout, radix_bits, layout->ColumnCount() - 1);
	data_collection = make_uniq<TupleDataCollection>(buffer_manager, layout);
	InitializePartitionMasks();
	chain_end = make_unsafe_uniq_array<data_t>(layout->GetRowWidth());

	if (join_type == JoinType::SINGLE) {
		error_on_multiple_matches =
		    DBConfig::GetSettingInternal(context, "scalar_subquery_error_on_multiple_rows", "true").GetValue<bool>();
	}
}

JoinHashTable::~JoinHashTable() = default;

void JoinHashTable::InitializeAppend(PartitionedTupleDataAppendState &append_state) {
	sink_collection->InitializeAppendState(append_state, TupleDataPinProperties::UNPIN_AFTER_DONE);
}

void JoinHashTable::FinishAppend(PartitionedTupleDataAppendState &append_state) {
	sink_collection->FlushAppendState(append_state);
}

idx_t JoinHashTable::PrepareKeys(DataChunk &keys, vector<TupleDataVectorFormat> &vector_data,
                                 const SelectionVector *&current_sel, SelectionVector &sel, bool build_side) {
	current_sel = FlatVector::IncrementalSelectionVector();
	idx_t added_count = keys.RowCount();
	if (build_side && PropagatesBuildSide(join_type)) {
		// those rows are emitted after probing; InsertHashes keeps their NULL keys out instead
		return added_count;
	}
	for (idx_t col = 0; col < keys.ColumnCount(); col++) {
		if (null_values_are_equal[col]) {
			continue;
		}
		auto &format = vector_data[col].unified;
		if (format.validity.AllValid()) {
			continue;
		}
		idx_t kept = 0;
		for (idx_t i = 0; i < added_count; i++) {
			auto row = current_sel->GetIndex(i);
			if (format.validity.RowIsValidUnsafe(format.sel->GetIndex(row))) {
				sel.SetIndex(kept++, row);
			}
		}
		current_sel = &sel;
		added_count = kept;
	}
	return added_count;
}

void JoinHashTable::Hash(DataChunk &keys, const SelectionVector &sel, idx_t count, Vector &hashes) {
	if (count == keys.RowCount()) {
		VectorOperations::Hash(keys.columns[0], hashes, count);
		for (idx_t i = 1; i < equality_types.size(); i++) {
			VectorOperations::CombineHash(hashes, keys.columns[i], count);
		}
	} else {
		VectorOperations::Hash(keys.columns[0], hashes, sel, count);
		for (idx_t i = 1; i < equality_types.size(); i++) {
			VectorOperations::CombineHash(hashes, keys.columns[i], sel, count);
		}
	}
}

void JoinHashTable::Build(PartitionedTupleDataAppendState &append_state, DataChunk &keys, DataChunk &payload) {
	if (keys.RowCount() == 0) {
		return;
	}
	DataChunk source;
	source.InitializeEmpty(layout->GetTypes());
	idx_t col = 0;
	for (idx_t i = 0; i < keys.ColumnCount(); i++) {
		source.columns[col++].Reference(keys.columns[i]);
	}
	for (idx_t i = 0; i < payload.ColumnCount(); i++) {
		source.columns[col++].Reference(payload.columns[i]);
	}
	if (PropagatesBuildSide(join_type)) {
		source.columns[col++].Reference(found_false);
	}
	Vector hashes(LogicalType::UBIGINT);
	source.columns[col].Reference(hashes);
	source.SetRowCount(keys.RowCount());

	auto &chunk_state = append_state.chunk_state;
	TupleDataCollection::ToUnifiedFormat(chunk_state, source);

	const SelectionVector *current_sel;
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	auto added_count = PrepareKeys(keys, chunk_state.vector_data, current_sel, sel, true);
	if (added_count < keys.RowCount()) {
		has_null = true;
	}
	if (added_count == 0) {
		return;
	}
	Hash(keys, *current_sel, added_count, hashes);
	source.columns[col].Reference(hashes);
	source.columns[col].ToUnifiedFormat(source.RowCount(), chunk_state.vector_data[col].unified);
	sink_collection->AppendUnified(append_state, source, *current_sel, added_count);
}

void JoinHashTable::Merge(JoinHashTable &other) {
	// the sink collection takes its own lock
	sink_collection->Combine(*other.sink_collection);
	if (join_type == JoinType::MARK) {
		std::lock_guard<std::mutex> guard(data_lock);
		has_null = has_null || other.has_null;
	}
}

void JoinHashTable::Unpartition() {
	data_collection = sink_collection->GetUnpartitioned();
}

idx_t JoinHashTable::PointerTableCapacity(idx_t count) const {
	auto wanted = static_cast<idx_t>(static_cast<double>(count) * load_factor);
	return std::max<idx_t>(NextPowerOfTwo(wanted), MINIMUM_CAPACITY);
}

void JoinHashTable::AllocatePointerTable() {
	capacity = PointerTableCapacity(Count());
	if (capacity >= (idx_t(1) << 48)) {
		throw InternalException("Hashtable capacity exceeds 48-bit limit (2^48 - 1)");
	}
	if (pointer_table.IsSet() && pointer_table.GetSize() >= capacity * sizeof(ht_entry_t)) {
		capacity = pointer_table.GetSize() / sizeof(ht_entry_t);
	} else {
		auto &allocator = buffer_manager.GetBufferAllocator();
		auto size = capacity * sizeof(ht_entry_t);
		pointer_table = AllocatedData(allocator, allocator.AllocateData(size), size);
		entries = reinterpret_cast<ht_entry_t *>(pointer_table.get());
	}
	bitmask = capacity - 1;
}

void JoinHashTable::InitializePointerTable(idx_t entry_idx_from, idx_t entry_idx_to) {
	if (entry_idx_from < entry_idx_to) {
		std::fill_n(entries + entry_idx_from, entry_idx_to - entry_idx_from, ht_entry_t(0));
	}
}

void JoinHashTable::Finalize(idx_t chunk_idx_from, idx_t chunk_idx_to, bool parallel) {
	if (chunk_idx_from >= chunk_idx_to) {
		return;
	}
	Vector hashes(LogicalType::UBIGINT);
	auto hash_data = FlatVector::GetData<hash_t>(hashes);
	InsertState insert_state(*this);
	TupleDataChunkIterator iterator(*data_collection, TupleDataPinProperties::KEEP_EVERYTHING_PINNED, chunk_idx_from,
	                                chunk_idx_to, false);
	do {
		auto count = iterator.GetCurrentChunkCount();
		auto row_locations = iterator.GetRowLocations();
		for (idx_t i = 0; i < count; i++) {
			hash_data[i] = LoadRowWord(row_locations[i] + hash_offset);
		}
		if (parallel) {
			InsertHashes<true>(hashes, count, iterator.GetChunkState(), insert_state);
		} else {
			InsertHashes<false>(hashes, count, iterator.GetChunkState(), insert_state);
		}
	} while (iterator.Next());
}

static inline std::atomic<uint64_t> &AtomicEntry(uint64_t *entry) {
	return *reinterpret_cast<std::atomic<uint64_t> *>(entry);
}

template <bool PARALLEL>
static inline uint64_t LoadEntry(uint64_t *entry) {
	if (PARALLEL) {
		return AtomicEntry(entry).load(std::memory_order_relaxed);
	}
	return *entry;
}

template <bool PARALLEL>
void JoinHashTable::InsertHashes(Vector &hashes_v, idx_t count, TupleDataChunkState &chunk_state,
                                 InsertState &state) {
	auto hashes = FlatVector::GetData<hash_t>(hashes_v);
	auto salts = FlatVector::GetData<hash_t>(state.salts);
	for (idx_t i = 0; i < count; i++) {
		salts[i] = hashes[i] | ADDRESS_MASK;
		hashes[i] &= bitmask;
	}
	auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);

	const SelectionVector *remaining = FlatVector::IncrementalSelectionVector();
	idx_t remaining_count = count;
	if (PropagatesBuildSide(join_type)) {
		// rows with a NULL key are kept for the outer scan but can never be found
		for (idx_t c = 0; c < conditions.size(); c++) {
			if (null_values_are_equal[c]) {
				continue;
			}
			idx_t kept = 0;
			auto byte_idx = c / 8;
			auto bit = uint8_t(1) << (c % 8);
			for (idx_t i = 0; i < remaining_count; i++) {
				auto row = remaining->GetIndex(i);
				if (row_locations[row][byte_idx] & bit) {
					state.remaining_sel.SetIndex(kept++, row);
				}
			}
			remaining = &state.remaining_sel;
			remaining_count = kept;
		}
	}

	auto candidate_rows = FlatVector::GetData<data_ptr_t>(state.rhs_row_locations);
	auto &candidate_sel = state.salt_match_sel;
	const auto probe_mask = bitmask | SALT_MASK;
	while (remaining_count > 0) {
		idx_t candidate_count = 0;
		for (idx_t i = 0; i < remaining_count; i++) {
			auto row = remaining->GetIndex(i);
			auto salt = salts[row];
			auto row_address = row_locations[row];
			auto new_entry = (salt & SALT_MASK) | reinterpret_cast<uint64_t>(row_address);
			while (true) {
				auto slot = entries + (hashes[row] & bitmask);
				auto entry = LoadEntry<PARALLEL>(slot);
				if (entry != 0) {
					if ((entry | ADDRESS_MASK) == salt) {
						candidate_sel.SetIndex(candidate_count, row);
						candidate_rows[candidate_count++] = reinterpret_cast<data_ptr_t>(entry & ADDRESS_MASK);
						break;
					}
					hashes[row] = (hashes[row] + 1) & probe_mask;
					continue;
				}
				StoreRowWord(0, row_address + hash_offset);
				if (PARALLEL) {
					uint64_t expected = 0;
					if (AtomicEntry(slot).compare_exchange_strong(expected, new_entry, std::memory_order_release,
					                                              std::memory_order_acquire)) {
						break;
					}
					candidate_sel.SetIndex(candidate_count, row);
					candidate_rows[candidate_count++] = reinterpret_cast<data_ptr_t>(expected & ADDRESS_MASK);
					break;
				}
				*slot = new_entry;
				break;
			}
		}
		if (candidate_count == 0) {
			return;
		}

		// compare the candidates' keys with the first row of the chain they met
		state.key_data.Reset();
		state.key_data.SetRowCount(candidate_count);
		TupleDataCollection::ResetCachedCastVectors(state.key_state, equality_predicate_columns);
		data_collection->Gather(chunk_state.row_locations, candidate_sel, candidate_count, equality_predicate_columns,
		                        state.key_data, *FlatVector::IncrementalSelectionVector(),
		                        state.key_state.cached_cast_vectors);
		TupleDataCollection::ToUnifiedFormat(state.key_state, state.key_data);
		auto &match_sel = state.key_match_sel;
		for (idx_t i = 0; i < candidate_count; i++) {
			match_sel.SetIndex(i, i);
		}
		idx_t no_match_count = 0;
		auto match_count =
		    build_matcher.Match(state.key_data, state.key_state.vector_data, match_sel, candidate_count,
		                        state.rhs_row_locations, &state.key_no_match_sel, no_match_count);

		if (match_count > 0) {
			has_chains.store(true, std::memory_order_relaxed);
		}
		for (idx_t i = 0; i < match_count; i++) {
			auto row = candidate_sel.GetIndex(match_sel.GetIndex(i));
			auto row_address = row_locations[row];
			auto new_entry = (salts[row] & SALT_MASK) | reinterpret_cast<uint64_t>(row_address);
			auto slot = entries + (hashes[row] & bitmask);
			if (PARALLEL) {
				auto current = AtomicEntry(slot).load(std::memory_order_relaxed);
				while (true) {
					StoreRowWord(current & ADDRESS_MASK, row_address + hash_offset);
					if (AtomicEntry(slot).compare_exchange_weak(current, new_entry, std::memory_order_release,
					                                            std::memory_order_relaxed)) {
						break;
					}
				}
			} else {
				StoreRowWord(*slot & ADDRESS_MASK, row_address + hash_offset);
				*slot = new_entry;
			}
		}
		if (no_match_count == 0) {
			return;
		}
		for (idx_t i = 0; i < no_match_count; i++) {
			auto row = candidate_sel.GetIndex(state.key_no_match_sel.GetIndex(i));
			hashes[row] = (hashes[row] + 1) & probe_mask;
			state.remaining_sel.SetIndex(i, row);
		}
		remaining = &state.remaining_sel;
		remaining_count = no_match_count;
	}
}

void JoinHashTable::Reset() {
	data_collection->Reset();
	pointer_table.Reset();
	entries = nullptr;
	finalized = false;
	active_partitions.SetAllInvalid(idx_t(1) << radix_bits);
}

} // namespace vellum

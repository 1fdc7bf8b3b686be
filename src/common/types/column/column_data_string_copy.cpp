#include "vellum/common/types/column/column_data_copy.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cstring>

namespace vellum {

namespace {

//! Allocates a heap piece for heap_bytes behind last_heap, hangs the heap chain off the first
//! piece of the string chain when it has none yet, and returns where the piece starts.
data_ptr_t AllocateHeapPiece(ColumnDataMetaData &meta_data, VectorDataIndex &last_heap, idx_t heap_bytes) {
	auto &segment = meta_data.segment;
	last_heap = segment.AllocateStringHeap(heap_bytes, meta_data.chunk_meta, meta_data.append_state, last_heap);
	auto &first_piece = meta_data.GetVectorMetaData();
	if (!first_piece.child_index.IsValid()) {
		first_piece.child_index = segment.AddChildIndex(last_heap);
	}
	auto &heap_piece = segment.GetVectorData(last_heap);
	return segment.allocator->GetDataPointer(meta_data.append_state.chunk_state, heap_piece.block_id,
	                                         heap_piece.offset);
}

//! The values and validity of the piece being written; all rows valid on the first write.
struct StringPieceTarget {
	StringPieceTarget(ColumnDataMetaData &meta_data, VectorDataIndex piece_index) {
		auto &segment = meta_data.segment;
		auto &piece = segment.GetVectorData(piece_index);
		auto base_ptr =
		    segment.allocator->GetDataPointer(meta_data.append_state.chunk_state, piece.block_id, piece.offset);
		strings = reinterpret_cast<string_t *>(base_ptr);
		validity = ValidityMask(
		    ColumnDataCollectionSegment::GetValidityPointerForWriting(base_ptr, sizeof(string_t)),
		    DEFAULT_VECTOR_CAPACITY);
		if (piece.count == 0) {
			validity.SetAllValid(DEFAULT_VECTOR_CAPACITY);
		}
		start = piece.count;
	}

	string_t *strings;
	ValidityMask validity;
	idx_t start;
};

//! Stores each distinct long string of a constant vector, or of a dictionary that is small
//! compared with the rows to write, once. Returns false when the batch is not of that kind
//! (the outputs are then untouched); otherwise all `fit` rows are written.
bool ColumnDataCopyCompressedStrings(ColumnDataMetaData &meta_data, VectorDataIndex current_index,
                                     VectorDataIndex &last_heap, const UnifiedVectorFormat &source_data,
                                     Vector &source, idx_t offset, idx_t fit, idx_t &appended, idx_t &heap_bytes,
                                     data_ptr_t &heap_ptr) {
	switch (source.GetVectorType()) {
	case VectorType::CONSTANT_VECTOR: {
		if (ConstantVector::IsNull(source)) {
			return false;
		}
		auto &constant = ConstantVector::GetData<string_t>(source)[0];
		if (constant.IsInlined()) {
			return false;
		}
		auto length = constant.GetSize();
		heap_ptr = AllocateHeapPiece(meta_data, last_heap, length);
		heap_bytes = length;
		memcpy(heap_ptr, constant.GetData(), length);
		string_t stored(const_char_ptr_cast(heap_ptr), static_cast<uint32_t>(length));
		StringPieceTarget target(meta_data, current_index);
		for (idx_t i = 0; i < fit; i++) {
			target.strings[target.start + i] = stored;
		}
		appended = fit;
		return true;
	}
	case VectorType::DICTIONARY_VECTOR: {
		auto dictionary_size = DictionaryVector::DictionarySize(source);
		if (!dictionary_size.IsValid() || dictionary_size.GetIndex() >= fit / 2) {
			return false;
		}
		auto entry_count = dictionary_size.GetIndex();
		auto &dictionary = DictionaryVector::Child(source);
		auto dictionary_strings = FlatVector::GetData<string_t>(dictionary);
		auto &dictionary_validity = FlatVector::Validity(dictionary);
		idx_t total = 0;
		for (idx_t entry = 0; entry < entry_count; entry++) {
			if (dictionary_validity.RowIsValid(entry) && !dictionary_strings[entry].IsInlined()) {
				total += dictionary_strings[entry].GetSize();
			}
		}
		if (total == 0) {
			return false;
		}
		heap_ptr = AllocateHeapPiece(meta_data, last_heap, total);
		heap_bytes = total;
		// entry_count is below fit / 2, so at most 1023 entries are remembered
		uint32_t positions[DEFAULT_VECTOR_CAPACITY];
		uint32_t position = 0;
		for (idx_t entry = 0; entry < entry_count; entry++) {
			auto &entry_string = dictionary_strings[entry];
			if (!dictionary_validity.RowIsValid(entry) || entry_string.IsInlined()) {
				continue;
			}
			positions[entry] = position;
			memcpy(heap_ptr + position, entry_string.GetData(), entry_string.GetSize());
			position += static_cast<uint32_t>(entry_string.GetSize());
		}
		source_data.VerifyVectorType<string_t>();
		StringPieceTarget target(meta_data, current_index);
		for (idx_t i = 0; i < fit; i++) {
			auto source_index = source_data.sel->GetIndex(offset + i);
			if (!source_data.validity.RowIsValid(source_index)) {
				target.validity.SetInvalid(target.start + i);
				continue;
			}
			auto value = dictionary_strings[source_index];
			if (!value.IsInlined()) {
				value.SetPointer(char_ptr_cast(heap_ptr + positions[source_index]));
			}
			target.strings[target.start + i] = value;
		}
		appended = fit;
		return true;
	}
	default:
		return false;
	}
}

//! Strings of a buffer-managed collection: every batch of long strings goes into a heap piece
//! of its own in the allocator's blocks and leaves a swizzle record, so that the pointers can
//! be moved when the heap piece comes back from temporary storage at another address.
void ColumnDataCopyBufferManagedStrings(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data,
                                        Vector &source, idx_t offset, idx_t copy_count) {
	auto &segment = meta_data.segment;
	auto &allocator = *segment.allocator;

	VectorDataIndex last_heap;
	auto &first_piece = meta_data.GetVectorMetaData();
	if (first_piece.child_index.IsValid()) {
		last_heap = segment.GetChildIndex(first_piece.child_index);
		while (segment.GetVectorData(last_heap).next_data.IsValid()) {
			last_heap = segment.GetVectorData(last_heap).next_data;
		}
	}
	auto current_index = meta_data.vector_index;
	auto block_size = allocator.GetBufferManager().GetBlockSize();

	idx_t remaining = copy_count;
	while (remaining > 0) {
		idx_t room = DEFAULT_VECTOR_CAPACITY - segment.GetVectorData(current_index).count;
		idx_t fit = room < remaining ? room : remaining;
		if (fit == 0) {
			// a full piece of a child chain: pass over it
			if (!segment.GetVectorData(current_index).next_data.IsValid()) {
				segment.AllocateVector(source.GetType(), meta_data.chunk_meta, meta_data.append_state, current_index);
			}
			current_index = segment.GetVectorData(current_index).next_data;
			continue;
		}
		idx_t appended = 0;
		idx_t heap_bytes = 0;
		data_ptr_t heap_ptr = nullptr;
		if (!ColumnDataCopyCompressedStrings(meta_data, current_index, last_heap, source_data, source, offset, fit,
		                                     appended, heap_bytes, heap_ptr)) {
			source_data.VerifyVectorType<string_t>();
			auto &sel = *source_data.sel;
			auto &source_validity = source_data.validity;
			auto source_strings = reinterpret_cast<const string_t *>(source_data.data);
			// count the batch's heap bytes first, so that it takes exactly one heap allocation
			while (appended < fit) {
				auto source_index = sel.GetIndex(offset + appended);
				if (source_validity.RowIsValid(source_index) && !source_strings[source_index].IsInlined()) {
					auto length = source_strings[source_index].GetSize();
					if (heap_bytes + length > block_size) {
						break;
					}
					heap_bytes += length;
				}
				appended++;
			}
			if (appended == 0 && fit > 0) {
				// a single string larger than a block gets a heap of its own
				appended = 1;
				heap_bytes = source_strings[sel.GetIndex(offset)].GetSize();
			}
			if (heap_bytes > 0) {
				heap_ptr = AllocateHeapPiece(meta_data, last_heap, heap_bytes);
			}
			StringPieceTarget target(meta_data, current_index);
			auto write_ptr = heap_ptr;
			for (idx_t i = 0; i < appended; i++) {
				auto source_index = sel.GetIndex(offset + i);
				if (!source_validity.RowIsValid(source_index)) {
					target.validity.SetInvalid(target.start + i);
					continue;
				}
				auto &value = source_strings[source_index];
				if (value.IsInlined()) {
					target.strings[target.start + i] = value;
					continue;
				}
				auto length = value.GetSize();
				memcpy(write_ptr, value.GetData(), length);
				target.strings[target.start + i] = string_t(const_char_ptr_cast(write_ptr), static_cast<uint32_t>(length));
				write_ptr += length;
			}
		}
		auto &current = segment.GetVectorData(current_index);
		if (heap_bytes > 0) {
			current.swizzle_data.emplace_back(last_heap, heap_ptr, current.count, static_cast<uint16_t>(appended));
		}
		current.count = static_cast<uint16_t>(current.count + appended);
		offset += appended;
		remaining -= appended;
		if (remaining == 0) {
			break;
		}
		if (appended == fit) {
			// the piece is full; otherwise the block size cut the batch short and the next batch
			// goes into the same piece with a new heap piece
			if (!current.next_data.IsValid()) {
				segment.AllocateVector(source.GetType(), meta_data.chunk_meta, meta_data.append_state, current_index);
			}
			current_index = segment.GetVectorData(current_index).next_data;
		}
	}
}

} // namespace

void ColumnDataCopyStrings(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                           idx_t offset, idx_t copy_count) {
	if (meta_data.segment.allocator->GetType() != ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR) {
		// the segment's string heap never moves: no swizzle records needed
		TemplatedColumnDataCopy<StringValueCopy>(meta_data, source_data, source, offset, copy_count);
		return;
	}
	ColumnDataCopyBufferManagedStrings(meta_data, source_data, source, offset, copy_count);
}

} // namespace vellum

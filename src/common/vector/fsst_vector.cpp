#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/compression/fsst/fsst.hpp"

namespace vellum {

namespace {

VectorFSSTStringBuffer &GetFSSTBuffer(Vector &vector, shared_ptr<VectorBuffer> &auxiliary) {
	if (!auxiliary) {
		auxiliary = make_shared_ptr<VectorFSSTStringBuffer>();
	}
	return auxiliary->Cast<VectorFSSTStringBuffer>();
}

} // namespace

void FSSTVector::RegisterDecoder(Vector &vector, shared_ptr<void> &fsst_decoder, const idx_t string_block_limit) {
	D_ASSERT(vector.GetType().InternalType() == PhysicalType::VARCHAR);
	auto &fsst_buffer = GetFSSTBuffer(vector, vector.auxiliary);
	fsst_buffer.AddDecoder(fsst_decoder, string_block_limit);
}

void *FSSTVector::GetDecoder(const Vector &vector) {
	if (!vector.auxiliary) {
		throw InternalException("GetDecoder called on FSST Vector without registered buffer");
	}
	return vector.auxiliary->Cast<VectorFSSTStringBuffer>().GetDecoder();
}

vector<unsigned char> &FSSTVector::GetDecompressBuffer(const Vector &vector) {
	if (!vector.auxiliary) {
		throw InternalException("GetDecompressBuffer called on FSST Vector without registered buffer");
	}
	return vector.auxiliary->Cast<VectorFSSTStringBuffer>().GetDecompressBuffer();
}

string_t FSSTVector::AddCompressedString(Vector &vector, const char *data, idx_t len) {
	if (len > string_t::MAX_STRING_SIZE) {
		throw OutOfRangeException("Cannot create a string of size: '%d', the maximum supported string size is: '%d'", len,
		                          string_t::MAX_STRING_SIZE);
	}
	return FSSTVector::AddCompressedString(vector, string_t(data, static_cast<uint32_t>(len)));
}

string_t FSSTVector::AddCompressedString(Vector &vector, string_t data) {
	D_ASSERT(vector.GetType().InternalType() == PhysicalType::VARCHAR);
	if (data.IsInlined()) {
		return data;
	}
	auto &fsst_buffer = GetFSSTBuffer(vector, vector.auxiliary);
	return fsst_buffer.AddBlob(data);
}

void FSSTVector::SetCount(Vector &vector, idx_t count) {
	GetFSSTBuffer(vector, vector.auxiliary).SetCount(count);
}

idx_t FSSTVector::GetCount(Vector &vector) {
	return GetFSSTBuffer(vector, vector.auxiliary).GetCount();
}

void FSSTVector::DecompressVector(const Vector &src, Vector &dst, idx_t src_offset, idx_t dst_offset, idx_t copy_count,
                                  const SelectionVector *sel) {
	D_ASSERT(src.GetVectorType() == VectorType::FSST_VECTOR);
	FlatVector::VerifyFlatVector(dst);
	if (dst.GetType().InternalType() != PhysicalType::VARCHAR) {
		ThrowVectorTypeMismatch(PhysicalType::VARCHAR, dst.GetType().InternalType());
	}
	auto &dst_mask = FlatVector::Validity(dst);
	auto &string_buffer = StringVector::GetStringBuffer(dst);
	auto &arena = string_buffer.GetStringHeap().GetAllocator();
	auto decoder = reinterpret_cast<const vellum_fsst_decoder_t *>(FSSTVector::GetDecoder(src));
	auto source_data = reinterpret_cast<const string_t *>(src.data);
	auto target_data = FlatVector::GetData<string_t>(dst);
	// the widest expansion: every code stands for at most 8 bytes
	static constexpr idx_t MAXIMUM_SYMBOL_LENGTH = 8;
	for (idx_t i = 0; i < copy_count; i++) {
		auto source_idx = sel ? sel->GetIndex(src_offset + i) : src_offset + i;
		auto target_idx = dst_offset + i;
		if (!dst_mask.RowIsValid(target_idx)) {
			target_data[target_idx] = string_t(static_cast<uint32_t>(0));
			continue;
		}
		auto &compressed = source_data[source_idx];
		auto compressed_length = compressed.GetSize();
		if (compressed_length == 0) {
			target_data[target_idx] = string_t(static_cast<uint32_t>(0));
			continue;
		}
		auto reserved = compressed_length * MAXIMUM_SYMBOL_LENGTH;
		auto output = arena.Allocate(reserved);
		auto decompressed_length =
		    vellum_fsst_decompress(decoder, compressed_length, const_data_ptr_cast(compressed.GetData()), reserved, output);
		if (decompressed_length > reserved) {
			decompressed_length = reserved;
		}
		if (decompressed_length <= string_t::INLINE_BYTES) {
			// short results live inline: give the whole reservation back
			target_data[target_idx] = string_t(char_ptr_cast(output), static_cast<uint32_t>(decompressed_length));
			arena.Reallocate(output, reserved, 0);
		} else {
			arena.Reallocate(output, reserved, decompressed_length);
			target_data[target_idx] = string_t(char_ptr_cast(output), static_cast<uint32_t>(decompressed_length));
		}
	}
}

} // namespace vellum

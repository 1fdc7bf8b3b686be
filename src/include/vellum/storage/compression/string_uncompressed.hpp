#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/compression/compression_function.hpp"

#include <mutex>
#include <unordered_map>

namespace vellum {

class BlockHandle;
class BufferHandle;

//! The 8-byte header of a string segment: the dictionary bytes in use and the position right
//! after the dictionary, which grows from `end` towards the row offsets.
struct StringDictionaryContainer {
	uint32_t size;
	uint32_t end;
};

//! One in-memory buffer of big strings of a segment; each string is a u32 length and its bytes.
struct StringBlock {
	shared_ptr<BlockHandle> block;
	idx_t offset = 0;
	idx_t size = 0;
	//! The previously filled (older) block.
	unique_ptr<StringBlock> next;
};

//! Where a checkpoint writes big strings of a segment into the database file. The writer over
//! partial blocks belongs to the checkpoint and is not built yet; the segment only forwards to
//! it when one is installed.
class OverflowStringWriter {
public:
	virtual ~OverflowStringWriter() = default;

	virtual void WriteString(struct UncompressedStringSegmentState &state, string_t string, block_id_t &result_block,
	                         int32_t &result_offset) = 0;
	virtual void Flush() = 0;
};

class PartialBlockManager;

//! The checkpoint's writer of big strings into overflow blocks of the database file: each
//! block holds string records (u32 length, bytes) back to back in its first block size - 8
//! bytes and the id of the block a string continues in at its end. One block-sized buffer
//! serves every block the writer fills.
class WriteOverflowStringsToDisk : public OverflowStringWriter {
public:
	explicit WriteOverflowStringsToDisk(PartialBlockManager &partial_block_manager);
	~WriteOverflowStringsToDisk() override;

	//! Only used to reach its block manager.
	PartialBlockManager &partial_block_manager;
	BufferHandle handle;
	//! The open block; -1 when none is open.
	block_id_t block_id;
	//! The write position in the open block.
	idx_t offset;

public:
	void WriteString(UncompressedStringSegmentState &state, string_t string, block_id_t &result_block,
	                 int32_t &result_offset) override;
	//! Writes the open block if it holds anything and closes it.
	void Flush() override;
	//! The bytes of a block that hold strings: the block size less the next-block field.
	idx_t GetStringSpace() const;

private:
	//! Closes the open block, linked to new_block_id, and opens new_block_id.
	void AllocateNewBlock(UncompressedStringSegmentState &state, block_id_t new_block_id);
};

//! The run-time state of every uncompressed string segment: its in-memory big-string buffers
//! and the overflow blocks it has in the database file.
struct UncompressedStringSegmentState : public CompressedSegmentState {
	~UncompressedStringSegmentState() override;

	//! The newest in-memory buffer; older ones hang from its `next`.
	unique_ptr<StringBlock> head;
	//! Every buffer of the chain by its block id.
	std::unordered_map<block_id_t, reference<StringBlock>> memory_blocks;
	//! Present only while a checkpoint writes the segment into the database file.
	unique_ptr<OverflowStringWriter> overflow_writer;
	//! Overrides the block manager passed to the block operations when set.
	optional_ptr<BlockManager> block_manager;
	//! The overflow blocks of the database file, in the order written or read back.
	vector<block_id_t> on_disk_blocks;

public:
	//! "Overflow String Block Ids: " and the ids, or empty text without overflow blocks.
	std::string GetSegmentInfo() const override;
	vector<block_id_t> GetAdditionalBlocks() const override;

	//! The registered handle of an overflow block, registering it on first use.
	shared_ptr<BlockHandle> GetHandle(BlockManager &manager, block_id_t block_id);
	//! InternalException "UncompressedStringSegmentState::RegisterBlock - block id %llu already
	//! exists" for a known id.
	void RegisterBlock(BlockManager &manager, block_id_t block_id);
	//! Hands the overflow blocks back to the block manager as modified.
	void Cleanup(BlockManager &manager);

private:
	std::mutex block_lock;
	std::unordered_map<block_id_t, shared_ptr<BlockHandle>> handles;
};

//! The persisted state of a string segment: its overflow blocks in the database file.
struct SerializedStringSegmentState : public ColumnSegmentState {
	SerializedStringSegmentState() = default;
	explicit SerializedStringSegmentState(vector<block_id_t> blocks_p) {
		blocks = std::move(blocks_p);
	}

	//! Property 1 "overflow_blocks": the block ids.
	void Serialize(Serializer &serializer) const override;
};

//! The uncompressed string layout: an 8-byte dictionary header, one signed 32-bit offset per
//! row, and the dictionary growing from the end of the segment; strings of at least the string
//! block limit go to overflow storage and leave a 12-byte marker in the dictionary.
struct UncompressedStringStorage {
	//! The block size divided by 4, rounded down to a multiple of 8, at most 4096.
	static idx_t GetStringBlockLimit(idx_t block_size);

	static StringDictionaryContainer GetDictionary(ColumnSegment &segment, BufferHandle &handle);
	static void SetDictionary(ColumnSegment &segment, BufferHandle &handle, StringDictionaryContainer dictionary);
	static idx_t RemainingSpace(ColumnSegment &segment, BufferHandle &handle);

	//! Stores a big string and reports where its length prefix lies.
	static void WriteString(ColumnSegment &segment, string_t string, block_id_t &result_block,
	                        int32_t &result_offset);
	static void WriteStringMemory(ColumnSegment &segment, string_t string, block_id_t &result_block,
	                              int32_t &result_offset);
	static void WriteStringMarker(data_ptr_t target, block_id_t block_id, int32_t offset);
	static void ReadStringMarker(data_ptr_t target, block_id_t &block_id, int32_t &offset);
	//! The big string at (block, offset), valid as long as `result` lives.
	static string_t ReadOverflowString(ColumnSegment &segment, Vector &result, block_id_t block, int32_t offset);
	static string_t ReadString(data_ptr_t target, int32_t offset, uint32_t string_length);
	static string_t ReadStringWithLength(data_ptr_t target, int32_t offset);

	static unique_ptr<ColumnSegmentState> SerializeState(ColumnSegment &segment);
	static unique_ptr<ColumnSegmentState> DeserializeState(Deserializer &deserializer);
	static void CleanupState(ColumnSegment &segment);
};

} // namespace vellum

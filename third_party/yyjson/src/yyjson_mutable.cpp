// Mutable documents: their value and string pools, and deep copies into them.
#include "yyjson_internal.hpp"

#include <cstring>

namespace {

using namespace yyjson_impl;

// First chunk sizes are small because most documents are (an error text, one
// row's value); each further chunk doubles up to the maximum.
constexpr size_t VAL_POOL_FIRST = 16 * sizeof(yyjson_mut_val) + sizeof(yyjson_val_chunk);
constexpr size_t VAL_POOL_MAX = 0x10000000;
constexpr size_t STR_POOL_FIRST = 256;
constexpr size_t STR_POOL_MAX = 0x10000000;

yyjson_mut_val *CopyScalar(yyjson_mut_doc *doc, const yyjson_val_uni &uni, uint64_t tag, yyjson_mut_val *dst) {
	dst->tag = tag;
	uint8_t type = static_cast<uint8_t>(tag & YYJSON_TYPE_MASK);
	if (type == YYJSON_TYPE_STR || type == YYJSON_TYPE_RAW) {
		size_t len = static_cast<size_t>(tag >> YYJSON_TAG_BIT);
		char *copy = unsafe_yyjson_mut_strncpy(doc, uni.str, len);
		if (!copy) {
			return nullptr;
		}
		dst->uni.str = copy;
	} else {
		dst->uni = uni;
	}
	return dst;
}

} // namespace

extern "C" bool unsafe_yyjson_val_pool_grow(yyjson_val_pool *pool, const yyjson_alc *alc, size_t count) {
	if (count > (SIZE_MAX - sizeof(yyjson_val_chunk)) / sizeof(yyjson_mut_val)) {
		return false;
	}
	size_t size = count * sizeof(yyjson_mut_val) + sizeof(yyjson_val_chunk);
	if (size < pool->chunk_size) {
		size = pool->chunk_size;
	}
	auto *chunk = static_cast<yyjson_val_chunk *>(alc->malloc(alc->ctx, size));
	if (!chunk) {
		return false;
	}
	chunk->next = pool->chunks;
	chunk->chunk_size = size;
	pool->chunks = chunk;
	pool->cur = reinterpret_cast<yyjson_mut_val *>(reinterpret_cast<uint8_t *>(chunk) + sizeof(yyjson_val_chunk));
	pool->end = pool->cur + (size - sizeof(yyjson_val_chunk)) / sizeof(yyjson_mut_val);
	if (pool->chunk_size < pool->chunk_size_max) {
		pool->chunk_size = pool->chunk_size * 2 < pool->chunk_size_max ? pool->chunk_size * 2 : pool->chunk_size_max;
	}
	return true;
}

extern "C" bool unsafe_yyjson_str_pool_grow(yyjson_str_pool *pool, const yyjson_alc *alc, size_t len) {
	if (len > SIZE_MAX - sizeof(yyjson_str_chunk)) {
		return false;
	}
	size_t size = len + sizeof(yyjson_str_chunk);
	if (size < pool->chunk_size) {
		size = pool->chunk_size;
	}
	auto *chunk = static_cast<yyjson_str_chunk *>(alc->malloc(alc->ctx, size));
	if (!chunk) {
		return false;
	}
	chunk->next = pool->chunks;
	chunk->chunk_size = size;
	pool->chunks = chunk;
	pool->cur = reinterpret_cast<char *>(chunk) + sizeof(yyjson_str_chunk);
	pool->end = reinterpret_cast<char *>(chunk) + size;
	if (pool->chunk_size < pool->chunk_size_max) {
		pool->chunk_size = pool->chunk_size * 2 < pool->chunk_size_max ? pool->chunk_size * 2 : pool->chunk_size_max;
	}
	return true;
}

extern "C" yyjson_mut_doc *yyjson_mut_doc_new(const yyjson_alc *alc_in) {
	const yyjson_alc &alc = ResolveAllocator(alc_in);
	if (!AllocatorIsValid(alc)) {
		return nullptr;
	}
	auto *doc = static_cast<yyjson_mut_doc *>(alc.malloc(alc.ctx, sizeof(yyjson_mut_doc)));
	if (!doc) {
		return nullptr;
	}
	memset(doc, 0, sizeof(yyjson_mut_doc));
	doc->alc = alc;
	doc->str_pool.chunk_size = STR_POOL_FIRST;
	doc->str_pool.chunk_size_max = STR_POOL_MAX;
	doc->val_pool.chunk_size = VAL_POOL_FIRST;
	doc->val_pool.chunk_size_max = VAL_POOL_MAX;
	return doc;
}

extern "C" void yyjson_mut_doc_free(yyjson_mut_doc *doc) {
	if (!doc) {
		return;
	}
	yyjson_alc alc = doc->alc;
	yyjson_str_chunk *str_chunk = doc->str_pool.chunks;
	while (str_chunk) {
		yyjson_str_chunk *next = str_chunk->next;
		alc.free(alc.ctx, str_chunk);
		str_chunk = next;
	}
	yyjson_val_chunk *val_chunk = doc->val_pool.chunks;
	while (val_chunk) {
		yyjson_val_chunk *next = val_chunk->next;
		alc.free(alc.ctx, val_chunk);
		val_chunk = next;
	}
	alc.free(alc.ctx, doc);
}

extern "C" bool yyjson_mut_doc_set_str_pool_size(yyjson_mut_doc *doc, size_t len) {
	if (!doc || len == 0 || len > SIZE_MAX - sizeof(yyjson_str_chunk)) {
		return false;
	}
	doc->str_pool.chunk_size = len + sizeof(yyjson_str_chunk);
	return true;
}

extern "C" bool yyjson_mut_doc_set_val_pool_size(yyjson_mut_doc *doc, size_t count) {
	if (!doc || count == 0 || count > (SIZE_MAX - sizeof(yyjson_val_chunk)) / sizeof(yyjson_mut_val)) {
		return false;
	}
	doc->val_pool.chunk_size = count * sizeof(yyjson_mut_val) + sizeof(yyjson_val_chunk);
	return true;
}

// An immutable subtree is a contiguous run of values, so the copy takes one
// block of mutable values with the same indices and links each container's
// children in one pass over them: no recursion and no stack.
extern "C" yyjson_mut_val *yyjson_val_mut_copy(yyjson_mut_doc *doc, yyjson_val *val) {
	if (!doc || !val) {
		return nullptr;
	}
	size_t count = unsafe_yyjson_is_ctn(val) ? val->uni.ofs / sizeof(yyjson_val) : 1;
	yyjson_mut_val *copy = unsafe_yyjson_mut_val(doc, count);
	if (!copy) {
		return nullptr;
	}
	copy->next = nullptr;
	for (size_t i = 0; i < count; i++) {
		yyjson_val *src = val + i;
		yyjson_mut_val *dst = copy + i;
		if (!unsafe_yyjson_is_ctn(src)) {
			if (!CopyScalar(doc, src->uni, src->tag, dst)) {
				return nullptr;
			}
			continue;
		}
		dst->tag = src->tag;
		size_t len = unsafe_yyjson_get_len(src);
		if (len == 0) {
			dst->uni.ptr = nullptr;
			continue;
		}
		bool is_obj = unsafe_yyjson_is_obj(src);
		size_t child = i + 1;
		yyjson_mut_val *first = copy + child;
		yyjson_mut_val *last = nullptr;
		for (size_t k = 0; k < len; k++) {
			yyjson_mut_val *item = copy + child;
			if (last) {
				(is_obj ? last->next : last)->next = item;
			}
			if (is_obj) {
				// the key is a string; its value follows it
				item->next = copy + child + 1;
				child = static_cast<size_t>(unsafe_yyjson_get_next(val + child + 1) - val);
			} else {
				child = static_cast<size_t>(unsafe_yyjson_get_next(val + child) - val);
			}
			last = item;
		}
		(is_obj ? last->next : last)->next = first;
		dst->uni.ptr = last;
	}
	return copy;
}

extern "C" yyjson_mut_val *yyjson_mut_val_mut_copy(yyjson_mut_doc *doc, yyjson_mut_val *val) {
	if (!doc || !val) {
		return nullptr;
	}
	yyjson_mut_val *root = unsafe_yyjson_mut_val(doc, 1);
	if (!root) {
		return nullptr;
	}
	root->next = nullptr;
	if (!unsafe_yyjson_is_ctn(val)) {
		return CopyScalar(doc, val->uni, val->tag, root);
	}
	struct Pending {
		yyjson_mut_val *src;
		yyjson_mut_val *dst;
	};
	ScratchStack<Pending> pending(doc->alc);
	root->tag = val->tag & ~(~static_cast<uint64_t>(0) << YYJSON_TAG_BIT); // filled as children are added
	if (!pending.Push({val, root})) {
		return nullptr;
	}
	while (!pending.Empty()) {
		Pending item = pending.Pop();
		size_t len = unsafe_yyjson_get_len(item.src);
		if (len == 0) {
			continue;
		}
		bool is_obj = unsafe_yyjson_is_obj(item.src);
		yyjson_mut_val *cur = static_cast<yyjson_mut_val *>(item.src->uni.ptr)->next;
		if (is_obj) {
			cur = cur->next; // from the last key through its value to the first key
		}
		for (size_t k = 0; k < len; k++) {
			yyjson_mut_val *key_copy = nullptr;
			yyjson_mut_val *src_val = cur;
			if (is_obj) {
				key_copy = unsafe_yyjson_mut_val(doc, 1);
				if (!key_copy || !CopyScalar(doc, cur->uni, cur->tag, key_copy)) {
					return nullptr;
				}
				src_val = cur->next;
			}
			yyjson_mut_val *dst_val = unsafe_yyjson_mut_val(doc, 1);
			if (!dst_val) {
				return nullptr;
			}
			if (unsafe_yyjson_is_ctn(src_val)) {
				dst_val->tag = src_val->tag & YYJSON_TAG_MASK;
				dst_val->uni.ptr = nullptr;
				if (!pending.Push({src_val, dst_val})) {
					return nullptr;
				}
			} else if (!CopyScalar(doc, src_val->uni, src_val->tag, dst_val)) {
				return nullptr;
			}
			if (is_obj) {
				unsafe_yyjson_mut_obj_add(item.dst, key_copy, dst_val, unsafe_yyjson_get_len(item.dst));
			} else {
				yyjson_mut_arr_append(item.dst, dst_val);
			}
			cur = src_val->next;
		}
	}
	return root;
}

extern "C" yyjson_mut_doc *yyjson_doc_mut_copy(yyjson_doc *doc, const yyjson_alc *alc) {
	if (!doc) {
		return nullptr;
	}
	yyjson_mut_doc *copy = yyjson_mut_doc_new(alc);
	if (!copy) {
		return nullptr;
	}
	if (doc->root) {
		copy->root = yyjson_val_mut_copy(copy, doc->root);
		if (!copy->root) {
			yyjson_mut_doc_free(copy);
			return nullptr;
		}
	}
	return copy;
}

extern "C" yyjson_mut_doc *yyjson_mut_doc_mut_copy(yyjson_mut_doc *doc, const yyjson_alc *alc) {
	if (!doc) {
		return nullptr;
	}
	yyjson_mut_doc *copy = yyjson_mut_doc_new(alc);
	if (!copy) {
		return nullptr;
	}
	if (doc->root) {
		copy->root = yyjson_mut_val_mut_copy(copy, doc->root);
		if (!copy->root) {
			yyjson_mut_doc_free(copy);
			return nullptr;
		}
	}
	return copy;
}

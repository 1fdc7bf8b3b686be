// libFuzzer target for the JSON library: any bytes, under any read flags, must
// either parse or fail with an error inside the input; a parsed document must
// write, read back and write again to the same text, copy into a mutable
// document that writes the same way, and survive lookups, equality and merge
// patch. Built only with -DVELLUM_FUZZ=ON (clang); run with scripts/fuzz-json.
#include "yyjson.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
	if (!condition) {
		__builtin_trap();
	}
}

std::string WriteImmutable(yyjson_val *val, yyjson_write_flag flags, bool &ok) {
	size_t len = 0;
	yyjson_write_err err;
	char *text = yyjson_val_write_opts(val, flags, nullptr, &len, &err);
	ok = text != nullptr;
	if (!text) {
		Check(err.code != YYJSON_WRITE_SUCCESS && err.msg != nullptr);
		return std::string();
	}
	Check(strlen(text) <= len && text[len] == '\0');
	std::string result(text, len);
	free(text);
	return result;
}

std::string WriteMutable(yyjson_mut_val *val, yyjson_write_flag flags, bool &ok) {
	size_t len = 0;
	yyjson_write_err err;
	char *text = yyjson_mut_val_write_opts(val, flags, nullptr, &len, &err);
	ok = text != nullptr;
	if (!text) {
		Check(err.code != YYJSON_WRITE_SUCCESS && err.msg != nullptr);
		return std::string();
	}
	std::string result(text, len);
	free(text);
	return result;
}

void Exercise(yyjson_doc *doc, yyjson_read_flag read_flags, uint8_t selector, const uint8_t *data, size_t size) {
	yyjson_val *root = yyjson_doc_get_root(doc);
	Check(root != nullptr);
	const yyjson_write_flag write_flag_sets[] = {
	    YYJSON_WRITE_NOFLAG,
	    YYJSON_WRITE_ALLOW_INF_AND_NAN | YYJSON_WRITE_ALLOW_INVALID_UNICODE,
	    YYJSON_WRITE_PRETTY | YYJSON_WRITE_ALLOW_INF_AND_NAN | YYJSON_WRITE_ALLOW_INVALID_UNICODE,
	    YYJSON_WRITE_ESCAPE_UNICODE | YYJSON_WRITE_ESCAPE_SLASHES | YYJSON_WRITE_INF_AND_NAN_AS_NULL |
	        YYJSON_WRITE_ALLOW_INVALID_UNICODE | YYJSON_WRITE_PRETTY_TWO_SPACES,
	};
	yyjson_write_flag write_flags = write_flag_sets[selector % 4];
	bool ok = false;
	std::string text = WriteImmutable(root, write_flags, ok);
	if (ok) {
		// what was written reads back, under flags that admit what the first
		// read admitted, and writes again to the same text
		yyjson_read_flag back_flags = YYJSON_READ_ALLOW_INF_AND_NAN | YYJSON_READ_ALLOW_INVALID_UNICODE |
		                              (read_flags & (YYJSON_READ_NUMBER_AS_RAW | YYJSON_READ_BIGNUM_AS_RAW));
		yyjson_read_err err;
		yyjson_doc *again = yyjson_read_opts(&text[0], text.size(), back_flags, nullptr, &err);
		Check(again != nullptr);
		bool ok_again = false;
		std::string text_again = WriteImmutable(yyjson_doc_get_root(again), write_flags, ok_again);
		Check(ok_again && text_again == text);
		yyjson_doc_free(again);
	}

	yyjson_mut_doc *mut = yyjson_doc_mut_copy(doc, nullptr);
	Check(mut != nullptr);
	yyjson_mut_val *mut_root = yyjson_mut_doc_get_root(mut);
	bool mut_ok = false;
	std::string mut_text = WriteMutable(mut_root, write_flags, mut_ok);
	Check(mut_ok == ok && mut_text == text);

	// with repeated keys a value need not equal itself (each key is looked up
	// as its first occurrence), so equality is exercised, not asserted
	(void)yyjson_equals(root, root);
	(void)yyjson_mut_equals(mut_root, mut_root);
	yyjson_mut_val *copy = yyjson_mut_val_mut_copy(mut, mut_root);
	Check(copy != nullptr);
	(void)yyjson_mut_equals(copy, mut_root);
	bool copy_ok = false;
	Check(WriteMutable(copy, write_flags, copy_ok) == text && copy_ok == ok);
	yyjson_mut_val *merged = yyjson_mut_merge_patch(mut, mut_root, copy);
	Check(merged != nullptr);
	yyjson_mut_val *merged_immutable = yyjson_merge_patch(mut, root, root);
	Check(merged_immutable != nullptr);
	bool merged_ok = false;
	WriteMutable(merged, YYJSON_WRITE_ALLOW_INF_AND_NAN | YYJSON_WRITE_ALLOW_INVALID_UNICODE, merged_ok);
	Check(merged_ok);

	// a pointer taken from the input's tail
	size_t ptr_len = size < 24 ? size : 24;
	std::string pointer = "/" + std::string(reinterpret_cast<const char *>(data + size - ptr_len), ptr_len);
	yyjson_ptr_err ptr_err;
	yyjson_val *found = yyjson_ptr_getx(root, pointer.data(), pointer.size(), &ptr_err);
	Check((found != nullptr) == (ptr_err.code == YYJSON_PTR_ERR_NONE));
	yyjson_mut_ptr_getx(mut_root, pointer.data(), pointer.size(), nullptr);

	// walk everything through the public accessors
	size_t count = yyjson_doc_get_val_count(doc);
	for (size_t i = 0; i < count; i++) {
		yyjson_val *val = root + i;
		(void)yyjson_get_type_desc(val);
		if (yyjson_is_arr(val)) {
			size_t idx, max;
			yyjson_val *item;
			size_t seen = 0;
			yyjson_arr_foreach(val, idx, max, item) {
				seen++;
			}
			Check(seen == yyjson_arr_size(val));
			if (max) {
				Check(yyjson_arr_get(val, max - 1) != nullptr);
			}
		} else if (yyjson_is_obj(val)) {
			size_t idx, max;
			yyjson_val *key, *item;
			yyjson_obj_foreach(val, idx, max, key, item) {
				Check(yyjson_is_str(key));
				Check(yyjson_obj_getn(val, yyjson_get_str(key), yyjson_get_len(key)) != nullptr);
			}
		}
	}
	yyjson_mut_doc_free(mut);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size < 2) {
		return 0;
	}
	yyjson_read_flag flags = data[0];
	uint8_t selector = data[1];
	data += 2;
	size -= 2;

	// an exact-size buffer, so that reading past the input is caught; an
	// in-place read gets the padding it requires and nothing more
	std::vector<char> input(data, data + size);
	input.resize(size + ((flags & YYJSON_READ_INSITU) ? YYJSON_PADDING_SIZE : 0));
	yyjson_read_err err;
	yyjson_doc *doc = yyjson_read_opts(input.data(), size, flags, nullptr, &err);
	if (!doc) {
		Check(err.code != YYJSON_READ_SUCCESS && err.msg != nullptr && err.pos <= size);
		return 0;
	}
	Check(err.code == YYJSON_READ_SUCCESS);
	Check(yyjson_doc_get_read_size(doc) <= size);
	if (!(flags & YYJSON_READ_STOP_WHEN_DONE)) {
		Check(yyjson_doc_get_read_size(doc) == size);
	}
	Exercise(doc, flags, selector, data, size);
	yyjson_doc_free(doc);
	return 0;
}

/*
 * vellum's JSON library: reading, writing and building JSON documents through
 * the C interface of yyjson 0.9 (the subset that vellum calls). Written for
 * vellum; see ../README.md.
 *
 * Two document kinds:
 * - yyjson_doc, immutable: every value of a parsed text lives in one array in
 *   document order (a container before its contents, an object member as its
 *   key followed by its value). A container's `uni.ofs` is the byte distance
 *   to its next sibling, so skipping a subtree is one step.
 * - yyjson_mut_doc, mutable: values and copied strings come from pools owned
 *   by the document; a container's children form a circular list and the
 *   container points at its last child (for an object, its last key).
 *
 * Every allocation goes through a yyjson_alc (malloc/realloc/free with a
 * context), so an arena can serve every document and every written text.
 */
#ifndef YYJSON_H
#define YYJSON_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#define YYJSON_VERSION_MAJOR 0
#define YYJSON_VERSION_MINOR 9
#define YYJSON_VERSION_PATCH 0
#define YYJSON_VERSION_HEX 0x000900
#define YYJSON_VERSION_STRING "0.9.0"

/* Bytes that must follow the data of an in-place (YYJSON_READ_INSITU) read. */
#define YYJSON_PADDING_SIZE 4

#if defined(__GNUC__) || defined(__clang__)
#define yyjson_likely(expr) __builtin_expect(!!(expr), 1)
#define yyjson_unlikely(expr) __builtin_expect(!!(expr), 0)
#else
#define yyjson_likely(expr) (expr)
#define yyjson_unlikely(expr) (expr)
#endif

#define yyjson_api
#define yyjson_api_inline static inline

#ifdef __cplusplus
extern "C" {
#endif

yyjson_api uint32_t yyjson_version(void);

/* ------------------------------------------------------------------------ */
/* Types and tags                                                           */

/* The low byte of a value's tag: type in bits 0-2, subtype in bits 3-4. The
 * upper 56 bits hold the length of a string or raw value, the element count
 * of an array or the member count of an object. */
typedef uint8_t yyjson_type;
#define YYJSON_TYPE_NONE ((uint8_t)0)
#define YYJSON_TYPE_RAW ((uint8_t)1)
#define YYJSON_TYPE_NULL ((uint8_t)2)
#define YYJSON_TYPE_BOOL ((uint8_t)3)
#define YYJSON_TYPE_NUM ((uint8_t)4)
#define YYJSON_TYPE_STR ((uint8_t)5)
#define YYJSON_TYPE_ARR ((uint8_t)6)
#define YYJSON_TYPE_OBJ ((uint8_t)7)

typedef uint8_t yyjson_subtype;
#define YYJSON_SUBTYPE_NONE ((uint8_t)(0 << 3))
#define YYJSON_SUBTYPE_FALSE ((uint8_t)(0 << 3))
#define YYJSON_SUBTYPE_TRUE ((uint8_t)(1 << 3))
#define YYJSON_SUBTYPE_UINT ((uint8_t)(0 << 3))
#define YYJSON_SUBTYPE_SINT ((uint8_t)(1 << 3))
#define YYJSON_SUBTYPE_REAL ((uint8_t)(2 << 3))
/* A string known to need no escaping when written (the reader marks strings
 * that held no escape sequence and were valid UTF-8). */
#define YYJSON_SUBTYPE_NOESC ((uint8_t)(1 << 3))

#define YYJSON_TYPE_MASK ((uint8_t)0x07)
#define YYJSON_TYPE_BIT ((uint8_t)3)
#define YYJSON_SUBTYPE_MASK ((uint8_t)0x18)
#define YYJSON_SUBTYPE_BIT ((uint8_t)2)
#define YYJSON_RESERVED_MASK ((uint8_t)0xE0)
#define YYJSON_RESERVED_BIT ((uint8_t)3)
#define YYJSON_TAG_MASK ((uint8_t)0xFF)
#define YYJSON_TAG_BIT ((uint8_t)8)

/* ------------------------------------------------------------------------ */
/* Allocator                                                                */

/* An allocator: `realloc` receives the old size so that an arena can extend
 * its most recent block in place; `free` may do nothing. A null allocator
 * pointer anywhere means the C library's malloc, realloc and free. */
typedef struct yyjson_alc {
	void *(*malloc)(void *ctx, size_t size);
	void *(*realloc)(void *ctx, void *ptr, size_t old_size, size_t size);
	void (*free)(void *ctx, void *ptr);
	void *ctx;
} yyjson_alc;

/* ------------------------------------------------------------------------ */
/* Reader flags and errors                                                  */

typedef uint32_t yyjson_read_flag;
static const yyjson_read_flag YYJSON_READ_NOFLAG = 0;
/* Parse in the caller's buffer, which must be followed by YYJSON_PADDING_SIZE
 * writable bytes; strings are unescaped in place and the buffer must outlive
 * the document. */
static const yyjson_read_flag YYJSON_READ_INSITU = 1 << 0;
/* Stop after the first complete value; what follows is not examined. */
static const yyjson_read_flag YYJSON_READ_STOP_WHEN_DONE = 1 << 1;
static const yyjson_read_flag YYJSON_READ_ALLOW_TRAILING_COMMAS = 1 << 2;
/* C-style comments: line comments and block comments. */
static const yyjson_read_flag YYJSON_READ_ALLOW_COMMENTS = 1 << 3;
/* nan, inf and infinity in any letter case, with an optional minus sign, and
 * numbers too large for a double read as infinity. */
static const yyjson_read_flag YYJSON_READ_ALLOW_INF_AND_NAN = 1 << 4;
/* Every number becomes a raw value holding its text. */
static const yyjson_read_flag YYJSON_READ_NUMBER_AS_RAW = 1 << 5;
/* Bytes that are not valid UTF-8 may appear in strings. */
static const yyjson_read_flag YYJSON_READ_ALLOW_INVALID_UNICODE = 1 << 6;
/* Integers outside both 64-bit ranges and reals outside the finite double
 * range become raw values holding their text. */
static const yyjson_read_flag YYJSON_READ_BIGNUM_AS_RAW = 1 << 7;

typedef uint32_t yyjson_read_code;
static const yyjson_read_code YYJSON_READ_SUCCESS = 0;
static const yyjson_read_code YYJSON_READ_ERROR_INVALID_PARAMETER = 1;
static const yyjson_read_code YYJSON_READ_ERROR_MEMORY_ALLOCATION = 2;
static const yyjson_read_code YYJSON_READ_ERROR_EMPTY_CONTENT = 3;
static const yyjson_read_code YYJSON_READ_ERROR_UNEXPECTED_CONTENT = 4;
static const yyjson_read_code YYJSON_READ_ERROR_UNEXPECTED_END = 5;
static const yyjson_read_code YYJSON_READ_ERROR_UNEXPECTED_CHARACTER = 6;
static const yyjson_read_code YYJSON_READ_ERROR_JSON_STRUCTURE = 7;
static const yyjson_read_code YYJSON_READ_ERROR_INVALID_COMMENT = 8;
static const yyjson_read_code YYJSON_READ_ERROR_INVALID_NUMBER = 9;
static const yyjson_read_code YYJSON_READ_ERROR_INVALID_STRING = 10;
static const yyjson_read_code YYJSON_READ_ERROR_LITERAL = 11;
static const yyjson_read_code YYJSON_READ_ERROR_FILE_OPEN = 12;
static const yyjson_read_code YYJSON_READ_ERROR_FILE_READ = 13;

/* Where and why a read failed: `pos` is the byte offset in the input. */
typedef struct yyjson_read_err {
	yyjson_read_code code;
	const char *msg;
	size_t pos;
} yyjson_read_err;

/* ------------------------------------------------------------------------ */
/* Writer flags and errors                                                  */

typedef uint32_t yyjson_write_flag;
static const yyjson_write_flag YYJSON_WRITE_NOFLAG = 0;
/* One member or element per line, four spaces per level. */
static const yyjson_write_flag YYJSON_WRITE_PRETTY = 1 << 0;
/* Characters outside ASCII as \uXXXX escapes. */
static const yyjson_write_flag YYJSON_WRITE_ESCAPE_UNICODE = 1 << 1;
/* The slash as \/. */
static const yyjson_write_flag YYJSON_WRITE_ESCAPE_SLASHES = 1 << 2;
/* NaN, Infinity and -Infinity written as such instead of failing. */
static const yyjson_write_flag YYJSON_WRITE_ALLOW_INF_AND_NAN = 1 << 3;
/* NaN and the infinities written as null. */
static const yyjson_write_flag YYJSON_WRITE_INF_AND_NAN_AS_NULL = 1 << 4;
/* Strings that are not valid UTF-8 copied byte by byte instead of failing. */
static const yyjson_write_flag YYJSON_WRITE_ALLOW_INVALID_UNICODE = 1 << 5;
/* Like YYJSON_WRITE_PRETTY with two spaces per level. */
static const yyjson_write_flag YYJSON_WRITE_PRETTY_TWO_SPACES = 1 << 6;

typedef uint32_t yyjson_write_code;
static const yyjson_write_code YYJSON_WRITE_SUCCESS = 0;
static const yyjson_write_code YYJSON_WRITE_ERROR_INVALID_PARAMETER = 1;
static const yyjson_write_code YYJSON_WRITE_ERROR_MEMORY_ALLOCATION = 2;
static const yyjson_write_code YYJSON_WRITE_ERROR_INVALID_VALUE_TYPE = 3;
static const yyjson_write_code YYJSON_WRITE_ERROR_NAN_OR_INF = 4;
static const yyjson_write_code YYJSON_WRITE_ERROR_FILE_OPEN = 5;
static const yyjson_write_code YYJSON_WRITE_ERROR_FILE_WRITE = 6;
static const yyjson_write_code YYJSON_WRITE_ERROR_INVALID_STRING = 7;

typedef struct yyjson_write_err {
	yyjson_write_code code;
	const char *msg;
} yyjson_write_err;

/* ------------------------------------------------------------------------ */
/* JSON Pointer errors                                                      */

typedef uint32_t yyjson_ptr_code;
static const yyjson_ptr_code YYJSON_PTR_ERR_NONE = 0;
static const yyjson_ptr_code YYJSON_PTR_ERR_PARAMETER = 1;
static const yyjson_ptr_code YYJSON_PTR_ERR_SYNTAX = 2;
static const yyjson_ptr_code YYJSON_PTR_ERR_RESOLVE = 3;
static const yyjson_ptr_code YYJSON_PTR_ERR_NULL_ROOT = 4;
static const yyjson_ptr_code YYJSON_PTR_ERR_SET_ROOT = 5;
static const yyjson_ptr_code YYJSON_PTR_ERR_MEMORY_ALLOCATION = 6;

/* `pos` is the byte offset in the pointer text where resolution stopped. */
typedef struct yyjson_ptr_err {
	yyjson_ptr_code code;
	const char *msg;
	size_t pos;
} yyjson_ptr_err;

/* ------------------------------------------------------------------------ */
/* Values and documents                                                     */

typedef union yyjson_val_uni {
	uint64_t u64;
	int64_t i64;
	double f64;
	const char *str;
	void *ptr;
	size_t ofs;
} yyjson_val_uni;

typedef struct yyjson_val {
	uint64_t tag;
	yyjson_val_uni uni;
} yyjson_val;

/* An immutable document. The document header and its value array are one
 * allocation; `str_pool` is the copy of the input that strings point into
 * (null for an in-place read). */
typedef struct yyjson_doc {
	yyjson_val *root;
	yyjson_alc alc;
	size_t dat_read;
	size_t val_read;
	char *str_pool;
} yyjson_doc;

typedef struct yyjson_mut_val {
	uint64_t tag;
	yyjson_val_uni uni;
	struct yyjson_mut_val *next;
} yyjson_mut_val;

typedef struct yyjson_str_chunk {
	struct yyjson_str_chunk *next;
	size_t chunk_size;
} yyjson_str_chunk;

typedef struct yyjson_str_pool {
	char *cur;
	char *end;
	size_t chunk_size;
	size_t chunk_size_max;
	yyjson_str_chunk *chunks;
} yyjson_str_pool;

typedef struct yyjson_val_chunk {
	struct yyjson_val_chunk *next;
	size_t chunk_size;
} yyjson_val_chunk;

typedef struct yyjson_val_pool {
	yyjson_mut_val *cur;
	yyjson_mut_val *end;
	size_t chunk_size;
	size_t chunk_size_max;
	yyjson_val_chunk *chunks;
} yyjson_val_pool;

/* A mutable document: its values and copied strings live in its pools and
 * are freed with it. */
typedef struct yyjson_mut_doc {
	yyjson_mut_val *root;
	yyjson_alc alc;
	yyjson_str_pool str_pool;
	yyjson_val_pool val_pool;
} yyjson_mut_doc;

/* ------------------------------------------------------------------------ */
/* Reading                                                                  */

/* Parses `len` bytes at `dat`. Without YYJSON_READ_INSITU the input is only
 * read (it is copied into the document). Returns null on failure, with the
 * reason in `err` when given. `alc` may be null. */
yyjson_api yyjson_doc *yyjson_read_opts(char *dat, size_t len, yyjson_read_flag flg, const yyjson_alc *alc,
                                        yyjson_read_err *err);

/* Parses without modifying the input (YYJSON_READ_INSITU is ignored). */
yyjson_api_inline yyjson_doc *yyjson_read(const char *dat, size_t len, yyjson_read_flag flg) {
	flg &= ~YYJSON_READ_INSITU;
	return yyjson_read_opts((char *)(uintptr_t)dat, len, flg, NULL, NULL);
}

yyjson_api void yyjson_doc_free(yyjson_doc *doc);

/* ------------------------------------------------------------------------ */
/* Writing                                                                  */

/* Each writer returns the NUL-terminated text, allocated with `alc` (the C
 * library's malloc when null) and to be released with the same allocator's
 * free, and stores its length in `len` when given. On failure it returns
 * null with the reason in `err` when given. */
yyjson_api char *yyjson_write_opts(const yyjson_doc *doc, yyjson_write_flag flg, const yyjson_alc *alc, size_t *len,
                                   yyjson_write_err *err);
yyjson_api char *yyjson_mut_write_opts(const yyjson_mut_doc *doc, yyjson_write_flag flg, const yyjson_alc *alc,
                                       size_t *len, yyjson_write_err *err);
yyjson_api char *yyjson_val_write_opts(const yyjson_val *val, yyjson_write_flag flg, const yyjson_alc *alc, size_t *len,
                                       yyjson_write_err *err);
yyjson_api char *yyjson_mut_val_write_opts(const yyjson_mut_val *val, yyjson_write_flag flg, const yyjson_alc *alc,
                                           size_t *len, yyjson_write_err *err);

yyjson_api_inline char *yyjson_write(const yyjson_doc *doc, yyjson_write_flag flg, size_t *len) {
	return yyjson_write_opts(doc, flg, NULL, len, NULL);
}
yyjson_api_inline char *yyjson_mut_write(const yyjson_mut_doc *doc, yyjson_write_flag flg, size_t *len) {
	return yyjson_mut_write_opts(doc, flg, NULL, len, NULL);
}
yyjson_api_inline char *yyjson_val_write(const yyjson_val *val, yyjson_write_flag flg, size_t *len) {
	return yyjson_val_write_opts(val, flg, NULL, len, NULL);
}
yyjson_api_inline char *yyjson_mut_val_write(const yyjson_mut_val *val, yyjson_write_flag flg, size_t *len) {
	return yyjson_mut_val_write_opts(val, flg, NULL, len, NULL);
}

/* ------------------------------------------------------------------------ */
/* Out-of-line operations                                                   */

/* Mutable documents. */
yyjson_api yyjson_mut_doc *yyjson_mut_doc_new(const yyjson_alc *alc);
yyjson_api void yyjson_mut_doc_free(yyjson_mut_doc *doc);
yyjson_api bool yyjson_mut_doc_set_str_pool_size(yyjson_mut_doc *doc, size_t len);
yyjson_api bool yyjson_mut_doc_set_val_pool_size(yyjson_mut_doc *doc, size_t count);
/* Pool growth behind the inline allocators below. */
yyjson_api bool unsafe_yyjson_val_pool_grow(yyjson_val_pool *pool, const yyjson_alc *alc, size_t count);
yyjson_api bool unsafe_yyjson_str_pool_grow(yyjson_str_pool *pool, const yyjson_alc *alc, size_t len);

/* Deep copies; strings are copied into the target document. */
yyjson_api yyjson_mut_doc *yyjson_doc_mut_copy(yyjson_doc *doc, const yyjson_alc *alc);
yyjson_api yyjson_mut_doc *yyjson_mut_doc_mut_copy(yyjson_mut_doc *doc, const yyjson_alc *alc);
yyjson_api yyjson_mut_val *yyjson_val_mut_copy(yyjson_mut_doc *doc, yyjson_val *val);
yyjson_api yyjson_mut_val *yyjson_mut_val_mut_copy(yyjson_mut_doc *doc, yyjson_mut_val *val);

/* Strict equality: same types; numbers of one subtype by their 64-bit
 * pattern, a signed and an unsigned integer when both hold the same
 * non-negative value; a real never equals an integer; strings and raw values
 * by bytes; arrays element by element; objects by member count and, for every
 * member of the left one, an equal value under the same key in the right. */
yyjson_api bool unsafe_yyjson_equals(yyjson_val *lhs, yyjson_val *rhs);
yyjson_api bool unsafe_yyjson_mut_equals(yyjson_mut_val *lhs, yyjson_mut_val *rhs);

/* JSON Pointer (RFC 6901). `ptr` must begin with '/' for the unsafe form. */
yyjson_api yyjson_val *unsafe_yyjson_ptr_getx(yyjson_val *val, const char *ptr, size_t len, yyjson_ptr_err *err);
yyjson_api yyjson_mut_val *unsafe_yyjson_mut_ptr_getx(yyjson_mut_val *val, const char *ptr, size_t len,
                                                      yyjson_ptr_err *err);

/* JSON Merge Patch (RFC 7386). The result is built in `doc` from copies:
 * first the members of `orig` that the patch does not name, in their order,
 * then the patch's members that are not null, merged, in the patch's order. */
yyjson_api yyjson_mut_val *yyjson_merge_patch(yyjson_mut_doc *doc, yyjson_val *orig, yyjson_val *patch);
yyjson_api yyjson_mut_val *yyjson_mut_merge_patch(yyjson_mut_doc *doc, yyjson_mut_val *orig, yyjson_mut_val *patch);

/* ------------------------------------------------------------------------ */
/* Unchecked accessors shared by both value kinds                           */

yyjson_api_inline uint8_t unsafe_yyjson_get_tag(void *val) {
	return (uint8_t)(((yyjson_val *)val)->tag & YYJSON_TAG_MASK);
}
yyjson_api_inline yyjson_type unsafe_yyjson_get_type(void *val) {
	return (yyjson_type)(((yyjson_val *)val)->tag & YYJSON_TYPE_MASK);
}
yyjson_api_inline yyjson_subtype unsafe_yyjson_get_subtype(void *val) {
	return (yyjson_subtype)(((yyjson_val *)val)->tag & YYJSON_SUBTYPE_MASK);
}
yyjson_api_inline bool unsafe_yyjson_is_raw(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_RAW;
}
yyjson_api_inline bool unsafe_yyjson_is_null(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_NULL;
}
yyjson_api_inline bool unsafe_yyjson_is_bool(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_BOOL;
}
yyjson_api_inline bool unsafe_yyjson_is_num(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_NUM;
}
yyjson_api_inline bool unsafe_yyjson_is_str(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_STR;
}
yyjson_api_inline bool unsafe_yyjson_is_arr(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_ARR;
}
yyjson_api_inline bool unsafe_yyjson_is_obj(void *val) {
	return unsafe_yyjson_get_type(val) == YYJSON_TYPE_OBJ;
}
yyjson_api_inline bool unsafe_yyjson_is_ctn(void *val) {
	/* arrays (6) and objects (7) are the only types with both bits 1 and 2 */
	uint8_t mask = YYJSON_TYPE_ARR & YYJSON_TYPE_OBJ;
	return (unsafe_yyjson_get_tag(val) & mask) == mask;
}
yyjson_api_inline bool unsafe_yyjson_is_true(void *val) {
	return unsafe_yyjson_get_tag(val) == (YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_TRUE);
}
yyjson_api_inline bool unsafe_yyjson_is_false(void *val) {
	return unsafe_yyjson_get_tag(val) == (YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_FALSE);
}
yyjson_api_inline bool unsafe_yyjson_is_uint(void *val) {
	return unsafe_yyjson_get_tag(val) == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT);
}
yyjson_api_inline bool unsafe_yyjson_is_sint(void *val) {
	return unsafe_yyjson_get_tag(val) == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT);
}
yyjson_api_inline bool unsafe_yyjson_is_int(void *val) {
	return unsafe_yyjson_is_uint(val) || unsafe_yyjson_is_sint(val);
}
yyjson_api_inline bool unsafe_yyjson_is_real(void *val) {
	return unsafe_yyjson_get_tag(val) == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL);
}
yyjson_api_inline size_t unsafe_yyjson_get_len(void *val) {
	return (size_t)(((yyjson_val *)val)->tag >> YYJSON_TAG_BIT);
}
yyjson_api_inline void unsafe_yyjson_set_len(void *val, size_t len) {
	uint64_t tag = ((yyjson_val *)val)->tag & YYJSON_TAG_MASK;
	((yyjson_val *)val)->tag = tag | ((uint64_t)len << YYJSON_TAG_BIT);
}
yyjson_api_inline void unsafe_yyjson_set_tag(void *val, yyjson_type type, yyjson_subtype subtype, size_t len) {
	((yyjson_val *)val)->tag = ((uint64_t)len << YYJSON_TAG_BIT) | (uint64_t)(type | subtype);
}
yyjson_api_inline bool unsafe_yyjson_get_bool(void *val) {
	return (bool)((unsafe_yyjson_get_tag(val) & YYJSON_SUBTYPE_MASK) >> YYJSON_TYPE_BIT);
}
yyjson_api_inline double unsafe_yyjson_get_num(void *val) {
	uint8_t tag = unsafe_yyjson_get_tag(val);
	yyjson_val_uni *uni = &((yyjson_val *)val)->uni;
	if (tag == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL)) {
		return uni->f64;
	}
	if (tag == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT)) {
		return (double)uni->i64;
	}
	if (tag == (YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT)) {
		return (double)uni->u64;
	}
	return 0.0;
}
yyjson_api_inline bool unsafe_yyjson_equals_strn(void *val, const char *str, size_t len) {
	return unsafe_yyjson_get_len(val) == len && memcmp(((yyjson_val *)val)->uni.str, str, len) == 0;
}
yyjson_api_inline bool unsafe_yyjson_equals_str(void *val, const char *str) {
	return unsafe_yyjson_equals_strn(val, str, strlen(str));
}

/* Immutable layout: the next sibling, the first child, flat arrays. */
yyjson_api_inline yyjson_val *unsafe_yyjson_get_next(yyjson_val *val) {
	size_t ofs = unsafe_yyjson_is_ctn(val) ? val->uni.ofs : sizeof(yyjson_val);
	return (yyjson_val *)(void *)((uint8_t *)val + ofs);
}
yyjson_api_inline yyjson_val *unsafe_yyjson_get_first(yyjson_val *ctn) {
	return ctn + 1;
}
/* An array whose elements are all scalars: element i is at first + i. */
yyjson_api_inline bool unsafe_yyjson_arr_is_flat(yyjson_val *arr) {
	size_t ofs = arr->uni.ofs;
	size_t len = unsafe_yyjson_get_len(arr);
	return len * sizeof(yyjson_val) + sizeof(yyjson_val) == ofs;
}

/* ------------------------------------------------------------------------ */
/* Immutable documents and values                                           */

yyjson_api_inline yyjson_val *yyjson_doc_get_root(yyjson_doc *doc) {
	return doc ? doc->root : NULL;
}
/* Bytes consumed by the read: up to the end of the root value. */
yyjson_api_inline size_t yyjson_doc_get_read_size(yyjson_doc *doc) {
	return doc ? doc->dat_read : 0;
}
yyjson_api_inline size_t yyjson_doc_get_val_count(yyjson_doc *doc) {
	return doc ? doc->val_read : 0;
}

yyjson_api_inline bool yyjson_is_raw(yyjson_val *val) {
	return val ? unsafe_yyjson_is_raw(val) : false;
}
yyjson_api_inline bool yyjson_is_null(yyjson_val *val) {
	return val ? unsafe_yyjson_is_null(val) : false;
}
yyjson_api_inline bool yyjson_is_true(yyjson_val *val) {
	return val ? unsafe_yyjson_is_true(val) : false;
}
yyjson_api_inline bool yyjson_is_false(yyjson_val *val) {
	return val ? unsafe_yyjson_is_false(val) : false;
}
yyjson_api_inline bool yyjson_is_bool(yyjson_val *val) {
	return val ? unsafe_yyjson_is_bool(val) : false;
}
yyjson_api_inline bool yyjson_is_uint(yyjson_val *val) {
	return val ? unsafe_yyjson_is_uint(val) : false;
}
yyjson_api_inline bool yyjson_is_sint(yyjson_val *val) {
	return val ? unsafe_yyjson_is_sint(val) : false;
}
yyjson_api_inline bool yyjson_is_int(yyjson_val *val) {
	return val ? unsafe_yyjson_is_int(val) : false;
}
yyjson_api_inline bool yyjson_is_real(yyjson_val *val) {
	return val ? unsafe_yyjson_is_real(val) : false;
}
yyjson_api_inline bool yyjson_is_num(yyjson_val *val) {
	return val ? unsafe_yyjson_is_num(val) : false;
}
yyjson_api_inline bool yyjson_is_str(yyjson_val *val) {
	return val ? unsafe_yyjson_is_str(val) : false;
}
yyjson_api_inline bool yyjson_is_arr(yyjson_val *val) {
	return val ? unsafe_yyjson_is_arr(val) : false;
}
yyjson_api_inline bool yyjson_is_obj(yyjson_val *val) {
	return val ? unsafe_yyjson_is_obj(val) : false;
}
yyjson_api_inline bool yyjson_is_ctn(yyjson_val *val) {
	return val ? unsafe_yyjson_is_ctn(val) : false;
}

yyjson_api_inline yyjson_type yyjson_get_type(yyjson_val *val) {
	return val ? unsafe_yyjson_get_type(val) : YYJSON_TYPE_NONE;
}
yyjson_api_inline yyjson_subtype yyjson_get_subtype(yyjson_val *val) {
	return val ? unsafe_yyjson_get_subtype(val) : YYJSON_SUBTYPE_NONE;
}
yyjson_api_inline uint8_t yyjson_get_tag(yyjson_val *val) {
	return val ? unsafe_yyjson_get_tag(val) : 0;
}
/* "raw", "null", "string", "array", "object", "true", "false", "uint",
 * "sint", "real" or "unknown". */
yyjson_api const char *yyjson_get_type_desc(yyjson_val *val);

yyjson_api_inline const char *yyjson_get_raw(yyjson_val *val) {
	return yyjson_is_raw(val) ? val->uni.str : NULL;
}
yyjson_api_inline bool yyjson_get_bool(yyjson_val *val) {
	return yyjson_is_bool(val) ? unsafe_yyjson_get_bool(val) : false;
}
yyjson_api_inline uint64_t yyjson_get_uint(yyjson_val *val) {
	return yyjson_is_int(val) ? val->uni.u64 : 0;
}
yyjson_api_inline int64_t yyjson_get_sint(yyjson_val *val) {
	return yyjson_is_int(val) ? val->uni.i64 : 0;
}
yyjson_api_inline int yyjson_get_int(yyjson_val *val) {
	return yyjson_is_int(val) ? (int)val->uni.i64 : 0;
}
yyjson_api_inline double yyjson_get_real(yyjson_val *val) {
	return yyjson_is_real(val) ? val->uni.f64 : 0.0;
}
/* Any number as a double (integers converted); 0.0 for other values. */
yyjson_api_inline double yyjson_get_num(yyjson_val *val) {
	return val ? unsafe_yyjson_get_num(val) : 0.0;
}
yyjson_api_inline const char *yyjson_get_str(yyjson_val *val) {
	return yyjson_is_str(val) ? val->uni.str : NULL;
}
/* The byte length of a string or raw value, the element count of an array,
 * the member count of an object; 0 for other values. */
yyjson_api_inline size_t yyjson_get_len(yyjson_val *val) {
	return val ? unsafe_yyjson_get_len(val) : 0;
}
yyjson_api_inline bool yyjson_equals_strn(yyjson_val *val, const char *str, size_t len) {
	return yyjson_is_str(val) && str ? unsafe_yyjson_equals_strn(val, str, len) : false;
}
yyjson_api_inline bool yyjson_equals_str(yyjson_val *val, const char *str) {
	return yyjson_is_str(val) && str ? unsafe_yyjson_equals_str(val, str) : false;
}
yyjson_api_inline bool yyjson_equals(yyjson_val *lhs, yyjson_val *rhs) {
	return lhs && rhs ? unsafe_yyjson_equals(lhs, rhs) : false;
}

/* Changing a scalar in place; containers are never changed. */
yyjson_api_inline bool yyjson_set_raw(yyjson_val *val, const char *raw, size_t len) {
	if (!val || !raw || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_RAW, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = raw;
	return true;
}
yyjson_api_inline bool yyjson_set_null(yyjson_val *val) {
	if (!val || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NULL, YYJSON_SUBTYPE_NONE, 0);
	return true;
}
yyjson_api_inline bool yyjson_set_bool(yyjson_val *val, bool num) {
	if (!val || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_BOOL, num ? YYJSON_SUBTYPE_TRUE : YYJSON_SUBTYPE_FALSE, 0);
	return true;
}
yyjson_api_inline bool yyjson_set_uint(yyjson_val *val, uint64_t num) {
	if (!val || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_UINT, 0);
	val->uni.u64 = num;
	return true;
}
yyjson_api_inline bool yyjson_set_sint(yyjson_val *val, int64_t num) {
	if (!val || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_SINT, 0);
	val->uni.i64 = num;
	return true;
}
yyjson_api_inline bool yyjson_set_int(yyjson_val *val, int num) {
	return yyjson_set_sint(val, (int64_t)num);
}
yyjson_api_inline bool yyjson_set_real(yyjson_val *val, double num) {
	if (!val || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_REAL, 0);
	val->uni.f64 = num;
	return true;
}
yyjson_api_inline bool yyjson_set_strn(yyjson_val *val, const char *str, size_t len) {
	if (!val || !str || unsafe_yyjson_is_ctn(val)) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_STR, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = str;
	return true;
}
yyjson_api_inline bool yyjson_set_str(yyjson_val *val, const char *str) {
	return str ? yyjson_set_strn(val, str, strlen(str)) : false;
}

/* Arrays */

yyjson_api_inline size_t yyjson_arr_size(yyjson_val *arr) {
	return yyjson_is_arr(arr) ? unsafe_yyjson_get_len(arr) : 0;
}
yyjson_api_inline yyjson_val *yyjson_arr_get(yyjson_val *arr, size_t idx) {
	if (yyjson_is_arr(arr) && idx < unsafe_yyjson_get_len(arr)) {
		yyjson_val *val = unsafe_yyjson_get_first(arr);
		if (unsafe_yyjson_arr_is_flat(arr)) {
			return val + idx;
		}
		while (idx-- > 0) {
			val = unsafe_yyjson_get_next(val);
		}
		return val;
	}
	return NULL;
}
yyjson_api_inline yyjson_val *yyjson_arr_get_first(yyjson_val *arr) {
	return yyjson_is_arr(arr) && unsafe_yyjson_get_len(arr) > 0 ? unsafe_yyjson_get_first(arr) : NULL;
}
yyjson_api_inline yyjson_val *yyjson_arr_get_last(yyjson_val *arr) {
	size_t len = yyjson_arr_size(arr);
	return len > 0 ? yyjson_arr_get(arr, len - 1) : NULL;
}

typedef struct yyjson_arr_iter {
	size_t idx;
	size_t max;
	yyjson_val *cur;
} yyjson_arr_iter;

yyjson_api_inline bool yyjson_arr_iter_init(yyjson_val *arr, yyjson_arr_iter *iter) {
	if (yyjson_is_arr(arr) && iter) {
		iter->idx = 0;
		iter->max = unsafe_yyjson_get_len(arr);
		iter->cur = unsafe_yyjson_get_first(arr);
		return true;
	}
	if (iter) memset(iter, 0, sizeof(yyjson_arr_iter));
	return false;
}
yyjson_api_inline yyjson_arr_iter yyjson_arr_iter_with(yyjson_val *arr) {
	yyjson_arr_iter iter;
	yyjson_arr_iter_init(arr, &iter);
	return iter;
}
yyjson_api_inline bool yyjson_arr_iter_has_next(yyjson_arr_iter *iter) {
	return iter ? iter->idx < iter->max : false;
}
yyjson_api_inline yyjson_val *yyjson_arr_iter_next(yyjson_arr_iter *iter) {
	if (iter && iter->idx < iter->max) {
		yyjson_val *val = iter->cur;
		iter->cur = unsafe_yyjson_get_next(val);
		iter->idx++;
		return val;
	}
	return NULL;
}

#define yyjson_arr_foreach(arr, idx, max, val)                                                                         \
	for ((idx) = 0, (max) = yyjson_arr_size(arr), (val) = yyjson_arr_get_first(arr); (idx) < (max);                    \
	     (idx)++, (val) = unsafe_yyjson_get_next(val))

/* Objects */

yyjson_api_inline size_t yyjson_obj_size(yyjson_val *obj) {
	return yyjson_is_obj(obj) ? unsafe_yyjson_get_len(obj) : 0;
}
/* The value of the first member whose key has these bytes, or null. */
yyjson_api_inline yyjson_val *yyjson_obj_getn(yyjson_val *obj, const char *key, size_t key_len) {
	if (yyjson_is_obj(obj) && key) {
		size_t len = unsafe_yyjson_get_len(obj);
		yyjson_val *cur = unsafe_yyjson_get_first(obj);
		while (len-- > 0) {
			if (unsafe_yyjson_equals_strn(cur, key, key_len)) {
				return cur + 1;
			}
			cur = unsafe_yyjson_get_next(cur + 1);
		}
	}
	return NULL;
}
yyjson_api_inline yyjson_val *yyjson_obj_get(yyjson_val *obj, const char *key) {
	return key ? yyjson_obj_getn(obj, key, strlen(key)) : NULL;
}

typedef struct yyjson_obj_iter {
	size_t idx;
	size_t max;
	yyjson_val *cur;
	yyjson_val *obj;
} yyjson_obj_iter;

yyjson_api_inline bool yyjson_obj_iter_init(yyjson_val *obj, yyjson_obj_iter *iter) {
	if (yyjson_is_obj(obj) && iter) {
		iter->idx = 0;
		iter->max = unsafe_yyjson_get_len(obj);
		iter->cur = unsafe_yyjson_get_first(obj);
		iter->obj = obj;
		return true;
	}
	if (iter) memset(iter, 0, sizeof(yyjson_obj_iter));
	return false;
}
yyjson_api_inline yyjson_obj_iter yyjson_obj_iter_with(yyjson_val *obj) {
	yyjson_obj_iter iter;
	yyjson_obj_iter_init(obj, &iter);
	return iter;
}
yyjson_api_inline bool yyjson_obj_iter_has_next(yyjson_obj_iter *iter) {
	return iter ? iter->idx < iter->max : false;
}
/* Returns the next key; its value is yyjson_obj_iter_get_val(key). */
yyjson_api_inline yyjson_val *yyjson_obj_iter_next(yyjson_obj_iter *iter) {
	if (iter && iter->idx < iter->max) {
		yyjson_val *key = iter->cur;
		iter->cur = unsafe_yyjson_get_next(key + 1);
		iter->idx++;
		return key;
	}
	return NULL;
}
yyjson_api_inline yyjson_val *yyjson_obj_iter_get_val(yyjson_val *key) {
	return key ? key + 1 : NULL;
}
/* Looks a key up starting at the iterator's position and wrapping around, so
 * that reading members in their stored order costs one step each. */
yyjson_api_inline yyjson_val *yyjson_obj_iter_getn(yyjson_obj_iter *iter, const char *key, size_t key_len) {
	if (iter && key) {
		size_t n;
		for (n = 0; n < iter->max; n++) {
			yyjson_val *cur;
			if (iter->idx == iter->max) {
				iter->idx = 0;
				iter->cur = unsafe_yyjson_get_first(iter->obj);
			}
			cur = iter->cur;
			iter->cur = unsafe_yyjson_get_next(cur + 1);
			iter->idx++;
			if (unsafe_yyjson_equals_strn(cur, key, key_len)) {
				return cur + 1;
			}
		}
	}
	return NULL;
}
yyjson_api_inline yyjson_val *yyjson_obj_iter_get(yyjson_obj_iter *iter, const char *key) {
	return key ? yyjson_obj_iter_getn(iter, key, strlen(key)) : NULL;
}

#define yyjson_obj_foreach(obj, idx, max, key, val)                                                                    \
	for ((idx) = 0, (max) = yyjson_obj_size(obj), (key) = (max) ? unsafe_yyjson_get_first(obj) : NULL,                 \
	    (val) = (key) ? (key) + 1 : NULL;                                                                              \
	     (idx) < (max); (idx)++, (key) = unsafe_yyjson_get_next(val), (val) = (key) + 1)

/* JSON Pointer on immutable values */

yyjson_api_inline yyjson_val *yyjson_ptr_getx(yyjson_val *val, const char *ptr, size_t len, yyjson_ptr_err *err) {
	if (yyjson_unlikely(!val || !ptr)) {
		if (err) {
			err->code = YYJSON_PTR_ERR_PARAMETER;
			err->msg = "input parameter is NULL";
			err->pos = 0;
		}
		return NULL;
	}
	if (len == 0) {
		if (err) {
			err->code = YYJSON_PTR_ERR_NONE;
			err->msg = NULL;
			err->pos = 0;
		}
		return val;
	}
	if (yyjson_unlikely(*ptr != '/')) {
		if (err) {
			err->code = YYJSON_PTR_ERR_SYNTAX;
			err->msg = "no prefix '/'";
			err->pos = 0;
		}
		return NULL;
	}
	return unsafe_yyjson_ptr_getx(val, ptr, len, err);
}
yyjson_api_inline yyjson_val *yyjson_ptr_getn(yyjson_val *val, const char *ptr, size_t len) {
	return yyjson_ptr_getx(val, ptr, len, NULL);
}
yyjson_api_inline yyjson_val *yyjson_ptr_get(yyjson_val *val, const char *ptr) {
	return ptr ? yyjson_ptr_getx(val, ptr, strlen(ptr), NULL) : NULL;
}
yyjson_api_inline yyjson_val *yyjson_doc_ptr_getx(yyjson_doc *doc, const char *ptr, size_t len, yyjson_ptr_err *err) {
	if (yyjson_unlikely(!doc || !doc->root)) {
		if (err) {
			err->code = doc ? YYJSON_PTR_ERR_NULL_ROOT : YYJSON_PTR_ERR_PARAMETER;
			err->msg = doc ? "document's root is NULL" : "input parameter is NULL";
			err->pos = 0;
		}
		return NULL;
	}
	return yyjson_ptr_getx(doc->root, ptr, len, err);
}
yyjson_api_inline yyjson_val *yyjson_doc_ptr_getn(yyjson_doc *doc, const char *ptr, size_t len) {
	return yyjson_doc_ptr_getx(doc, ptr, len, NULL);
}
yyjson_api_inline yyjson_val *yyjson_doc_ptr_get(yyjson_doc *doc, const char *ptr) {
	return ptr ? yyjson_doc_ptr_getx(doc, ptr, strlen(ptr), NULL) : NULL;
}

/* ------------------------------------------------------------------------ */
/* Mutable documents and values                                             */

yyjson_api_inline yyjson_mut_val *yyjson_mut_doc_get_root(yyjson_mut_doc *doc) {
	return doc ? doc->root : NULL;
}
yyjson_api_inline void yyjson_mut_doc_set_root(yyjson_mut_doc *doc, yyjson_mut_val *root) {
	if (doc) doc->root = root;
}

/* `count` consecutive values from the document's pool, or null. */
yyjson_api_inline yyjson_mut_val *unsafe_yyjson_mut_val(yyjson_mut_doc *doc, size_t count) {
	yyjson_val_pool *pool = &doc->val_pool;
	yyjson_mut_val *val;
	if (yyjson_unlikely((size_t)(pool->end - pool->cur) < count)) {
		if (yyjson_unlikely(!unsafe_yyjson_val_pool_grow(pool, &doc->alc, count))) return NULL;
	}
	val = pool->cur;
	pool->cur += count;
	return val;
}
/* A NUL-terminated copy of `len` bytes in the document's string pool. */
yyjson_api_inline char *unsafe_yyjson_mut_strncpy(yyjson_mut_doc *doc, const char *str, size_t len) {
	yyjson_str_pool *pool = &doc->str_pool;
	char *mem;
	if (yyjson_unlikely((size_t)(pool->end - pool->cur) <= len)) {
		if (yyjson_unlikely(!unsafe_yyjson_str_pool_grow(pool, &doc->alc, len + 1))) return NULL;
	}
	mem = pool->cur;
	pool->cur = mem + len + 1;
	if (len) memcpy(mem, str, len);
	mem[len] = '\0';
	return mem;
}

yyjson_api_inline bool yyjson_mut_is_raw(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_raw(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_null(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_null(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_true(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_true(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_false(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_false(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_bool(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_bool(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_uint(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_uint(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_sint(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_sint(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_int(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_int(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_real(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_real(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_num(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_num(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_str(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_str(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_arr(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_arr(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_obj(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_obj(val) : false;
}
yyjson_api_inline bool yyjson_mut_is_ctn(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_is_ctn(val) : false;
}

yyjson_api_inline yyjson_type yyjson_mut_get_type(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_get_type(val) : YYJSON_TYPE_NONE;
}
yyjson_api_inline yyjson_subtype yyjson_mut_get_subtype(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_get_subtype(val) : YYJSON_SUBTYPE_NONE;
}
yyjson_api_inline uint8_t yyjson_mut_get_tag(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_get_tag(val) : 0;
}
yyjson_api const char *yyjson_mut_get_type_desc(yyjson_mut_val *val);

yyjson_api_inline const char *yyjson_mut_get_raw(yyjson_mut_val *val) {
	return yyjson_mut_is_raw(val) ? val->uni.str : NULL;
}
yyjson_api_inline bool yyjson_mut_get_bool(yyjson_mut_val *val) {
	return yyjson_mut_is_bool(val) ? unsafe_yyjson_get_bool(val) : false;
}
yyjson_api_inline uint64_t yyjson_mut_get_uint(yyjson_mut_val *val) {
	return yyjson_mut_is_int(val) ? val->uni.u64 : 0;
}
yyjson_api_inline int64_t yyjson_mut_get_sint(yyjson_mut_val *val) {
	return yyjson_mut_is_int(val) ? val->uni.i64 : 0;
}
yyjson_api_inline int yyjson_mut_get_int(yyjson_mut_val *val) {
	return yyjson_mut_is_int(val) ? (int)val->uni.i64 : 0;
}
yyjson_api_inline double yyjson_mut_get_real(yyjson_mut_val *val) {
	return yyjson_mut_is_real(val) ? val->uni.f64 : 0.0;
}
yyjson_api_inline double yyjson_mut_get_num(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_get_num(val) : 0.0;
}
yyjson_api_inline const char *yyjson_mut_get_str(yyjson_mut_val *val) {
	return yyjson_mut_is_str(val) ? val->uni.str : NULL;
}
yyjson_api_inline size_t yyjson_mut_get_len(yyjson_mut_val *val) {
	return val ? unsafe_yyjson_get_len(val) : 0;
}
yyjson_api_inline bool yyjson_mut_equals_strn(yyjson_mut_val *val, const char *str, size_t len) {
	return yyjson_mut_is_str(val) && str ? unsafe_yyjson_equals_strn(val, str, len) : false;
}
yyjson_api_inline bool yyjson_mut_equals_str(yyjson_mut_val *val, const char *str) {
	return yyjson_mut_is_str(val) && str ? unsafe_yyjson_equals_str(val, str) : false;
}
yyjson_api_inline bool yyjson_mut_equals(yyjson_mut_val *lhs, yyjson_mut_val *rhs) {
	return lhs && rhs ? unsafe_yyjson_mut_equals(lhs, rhs) : false;
}

yyjson_api_inline bool yyjson_mut_set_raw(yyjson_mut_val *val, const char *raw, size_t len) {
	if (!val || !raw) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_RAW, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = raw;
	return true;
}
yyjson_api_inline bool yyjson_mut_set_null(yyjson_mut_val *val) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NULL, YYJSON_SUBTYPE_NONE, 0);
	return true;
}
yyjson_api_inline bool yyjson_mut_set_bool(yyjson_mut_val *val, bool num) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_BOOL, num ? YYJSON_SUBTYPE_TRUE : YYJSON_SUBTYPE_FALSE, 0);
	return true;
}
yyjson_api_inline bool yyjson_mut_set_uint(yyjson_mut_val *val, uint64_t num) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_UINT, 0);
	val->uni.u64 = num;
	return true;
}
yyjson_api_inline bool yyjson_mut_set_sint(yyjson_mut_val *val, int64_t num) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_SINT, 0);
	val->uni.i64 = num;
	return true;
}
yyjson_api_inline bool yyjson_mut_set_int(yyjson_mut_val *val, int num) {
	return yyjson_mut_set_sint(val, (int64_t)num);
}
yyjson_api_inline bool yyjson_mut_set_real(yyjson_mut_val *val, double num) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_NUM, YYJSON_SUBTYPE_REAL, 0);
	val->uni.f64 = num;
	return true;
}
yyjson_api_inline bool yyjson_mut_set_strn(yyjson_mut_val *val, const char *str, size_t len) {
	if (!val || !str) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_STR, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = str;
	return true;
}
yyjson_api_inline bool yyjson_mut_set_str(yyjson_mut_val *val, const char *str) {
	return str ? yyjson_mut_set_strn(val, str, strlen(str)) : false;
}
yyjson_api_inline bool yyjson_mut_set_arr(yyjson_mut_val *val) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_ARR, YYJSON_SUBTYPE_NONE, 0);
	return true;
}
yyjson_api_inline bool yyjson_mut_set_obj(yyjson_mut_val *val) {
	if (!val) return false;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_OBJ, YYJSON_SUBTYPE_NONE, 0);
	return true;
}

/* Value builders. The plain string and raw builders keep the caller's
 * pointer, which must outlive the document; the cpy forms copy the bytes
 * into the document. All return null when the document cannot allocate. */

yyjson_api_inline yyjson_mut_val *unsafe_yyjson_mut_scalar(yyjson_mut_doc *doc, uint8_t tag) {
	yyjson_mut_val *val = unsafe_yyjson_mut_val(doc, 1);
	if (val) val->tag = tag;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_rawn(yyjson_mut_doc *doc, const char *str, size_t len) {
	yyjson_mut_val *val;
	if (!doc || !str) return NULL;
	val = unsafe_yyjson_mut_val(doc, 1);
	if (!val) return NULL;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_RAW, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = str;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_raw(yyjson_mut_doc *doc, const char *str) {
	return str ? yyjson_mut_rawn(doc, str, strlen(str)) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_rawncpy(yyjson_mut_doc *doc, const char *str, size_t len) {
	char *copy;
	if (!doc || !str) return NULL;
	copy = unsafe_yyjson_mut_strncpy(doc, str, len);
	return copy ? yyjson_mut_rawn(doc, copy, len) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_rawcpy(yyjson_mut_doc *doc, const char *str) {
	return str ? yyjson_mut_rawncpy(doc, str, strlen(str)) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_null(yyjson_mut_doc *doc) {
	return doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_NULL | YYJSON_SUBTYPE_NONE) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_true(yyjson_mut_doc *doc) {
	return doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_TRUE) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_false(yyjson_mut_doc *doc) {
	return doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_FALSE) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_bool(yyjson_mut_doc *doc, bool val) {
	return val ? yyjson_mut_true(doc) : yyjson_mut_false(doc);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_uint(yyjson_mut_doc *doc, uint64_t num) {
	yyjson_mut_val *val = doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT) : NULL;
	if (val) val->uni.u64 = num;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_sint(yyjson_mut_doc *doc, int64_t num) {
	yyjson_mut_val *val = doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT) : NULL;
	if (val) val->uni.i64 = num;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_int(yyjson_mut_doc *doc, int64_t num) {
	return yyjson_mut_sint(doc, num);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_real(yyjson_mut_doc *doc, double num) {
	yyjson_mut_val *val = doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL) : NULL;
	if (val) val->uni.f64 = num;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_strn(yyjson_mut_doc *doc, const char *str, size_t len) {
	yyjson_mut_val *val;
	if (!doc || !str) return NULL;
	val = unsafe_yyjson_mut_val(doc, 1);
	if (!val) return NULL;
	unsafe_yyjson_set_tag(val, YYJSON_TYPE_STR, YYJSON_SUBTYPE_NONE, len);
	val->uni.str = str;
	return val;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_str(yyjson_mut_doc *doc, const char *str) {
	return str ? yyjson_mut_strn(doc, str, strlen(str)) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_strncpy(yyjson_mut_doc *doc, const char *str, size_t len) {
	char *copy;
	if (!doc || !str) return NULL;
	copy = unsafe_yyjson_mut_strncpy(doc, str, len);
	return copy ? yyjson_mut_strn(doc, copy, len) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_strcpy(yyjson_mut_doc *doc, const char *str) {
	return str ? yyjson_mut_strncpy(doc, str, strlen(str)) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr(yyjson_mut_doc *doc) {
	return doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_ARR | YYJSON_SUBTYPE_NONE) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj(yyjson_mut_doc *doc) {
	return doc ? unsafe_yyjson_mut_scalar(doc, YYJSON_TYPE_OBJ | YYJSON_SUBTYPE_NONE) : NULL;
}

/* Mutable arrays: elements form a circular list, `uni.ptr` is the last. */

yyjson_api_inline size_t yyjson_mut_arr_size(yyjson_mut_val *arr) {
	return yyjson_mut_is_arr(arr) ? unsafe_yyjson_get_len(arr) : 0;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_get_first(yyjson_mut_val *arr) {
	return yyjson_mut_arr_size(arr) ? ((yyjson_mut_val *)arr->uni.ptr)->next : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_get_last(yyjson_mut_val *arr) {
	return yyjson_mut_arr_size(arr) ? (yyjson_mut_val *)arr->uni.ptr : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_get(yyjson_mut_val *arr, size_t idx) {
	if (idx < yyjson_mut_arr_size(arr)) {
		yyjson_mut_val *val = (yyjson_mut_val *)arr->uni.ptr;
		while (idx-- > 0)
			val = val->next;
		return val->next;
	}
	return NULL;
}

typedef struct yyjson_mut_arr_iter {
	size_t idx;
	size_t max;
	yyjson_mut_val *cur;
	yyjson_mut_val *pre;
	yyjson_mut_val *arr;
} yyjson_mut_arr_iter;

yyjson_api_inline bool yyjson_mut_arr_iter_init(yyjson_mut_val *arr, yyjson_mut_arr_iter *iter) {
	if (yyjson_mut_is_arr(arr) && iter) {
		iter->idx = 0;
		iter->max = unsafe_yyjson_get_len(arr);
		iter->cur = iter->max ? (yyjson_mut_val *)arr->uni.ptr : NULL;
		iter->pre = NULL;
		iter->arr = arr;
		return true;
	}
	if (iter) memset(iter, 0, sizeof(yyjson_mut_arr_iter));
	return false;
}
yyjson_api_inline yyjson_mut_arr_iter yyjson_mut_arr_iter_with(yyjson_mut_val *arr) {
	yyjson_mut_arr_iter iter;
	yyjson_mut_arr_iter_init(arr, &iter);
	return iter;
}
yyjson_api_inline bool yyjson_mut_arr_iter_has_next(yyjson_mut_arr_iter *iter) {
	return iter ? iter->idx < iter->max : false;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_iter_next(yyjson_mut_arr_iter *iter) {
	if (iter && iter->idx < iter->max) {
		iter->pre = iter->cur;
		iter->cur = iter->cur->next;
		iter->idx++;
		return iter->cur;
	}
	return NULL;
}
/* Removes the element last returned by next; iteration continues after it. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_iter_remove(yyjson_mut_arr_iter *iter) {
	if (iter && iter->idx > 0 && iter->idx <= iter->max) {
		yyjson_mut_val *prev = iter->pre;
		yyjson_mut_val *cur = iter->cur;
		yyjson_mut_val *next = cur->next;
		if (iter->idx == iter->max) iter->arr->uni.ptr = prev;
		iter->idx--;
		iter->max--;
		unsafe_yyjson_set_len(iter->arr, iter->max);
		prev->next = next;
		iter->cur = prev;
		return cur;
	}
	return NULL;
}

#define yyjson_mut_arr_foreach(arr, idx, max, val)                                                                     \
	for ((idx) = 0, (max) = yyjson_mut_arr_size(arr), (val) = yyjson_mut_arr_get_first(arr); (idx) < (max);            \
	     (idx)++, (val) = (val)->next)

yyjson_api_inline bool yyjson_mut_arr_append(yyjson_mut_val *arr, yyjson_mut_val *val) {
	if (yyjson_mut_is_arr(arr) && val) {
		size_t len = unsafe_yyjson_get_len(arr);
		if (len == 0) {
			val->next = val;
		} else {
			yyjson_mut_val *last = (yyjson_mut_val *)arr->uni.ptr;
			val->next = last->next;
			last->next = val;
		}
		arr->uni.ptr = val;
		unsafe_yyjson_set_len(arr, len + 1);
		return true;
	}
	return false;
}
yyjson_api_inline bool yyjson_mut_arr_prepend(yyjson_mut_val *arr, yyjson_mut_val *val) {
	if (yyjson_mut_is_arr(arr) && val) {
		size_t len = unsafe_yyjson_get_len(arr);
		if (len == 0) {
			val->next = val;
			arr->uni.ptr = val;
		} else {
			yyjson_mut_val *last = (yyjson_mut_val *)arr->uni.ptr;
			val->next = last->next;
			last->next = val;
		}
		unsafe_yyjson_set_len(arr, len + 1);
		return true;
	}
	return false;
}
/* Inserts at position idx (0 to size). */
yyjson_api_inline bool yyjson_mut_arr_insert(yyjson_mut_val *arr, yyjson_mut_val *val, size_t idx) {
	if (yyjson_mut_is_arr(arr) && val) {
		size_t len = unsafe_yyjson_get_len(arr);
		if (idx > len) return false;
		if (idx == len) return yyjson_mut_arr_append(arr, val);
		if (idx == 0) return yyjson_mut_arr_prepend(arr, val);
		{
			yyjson_mut_val *prev = (yyjson_mut_val *)arr->uni.ptr;
			while (idx-- > 0)
				prev = prev->next;
			val->next = prev->next;
			prev->next = val;
			unsafe_yyjson_set_len(arr, len + 1);
		}
		return true;
	}
	return false;
}
/* Replaces the element at idx and returns the old one. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_replace(yyjson_mut_val *arr, size_t idx, yyjson_mut_val *val) {
	if (yyjson_mut_is_arr(arr) && val && idx < unsafe_yyjson_get_len(arr)) {
		size_t len = unsafe_yyjson_get_len(arr);
		yyjson_mut_val *prev = (yyjson_mut_val *)arr->uni.ptr;
		yyjson_mut_val *old;
		size_t steps = idx;
		while (steps-- > 0)
			prev = prev->next;
		old = prev->next;
		if (len == 1) {
			val->next = val;
			arr->uni.ptr = val;
			return old;
		}
		val->next = old->next;
		prev->next = val;
		if (idx == len - 1) arr->uni.ptr = val;
		return old;
	}
	return NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_remove(yyjson_mut_val *arr, size_t idx) {
	if (yyjson_mut_is_arr(arr) && idx < unsafe_yyjson_get_len(arr)) {
		size_t len = unsafe_yyjson_get_len(arr);
		yyjson_mut_val *prev = (yyjson_mut_val *)arr->uni.ptr;
		yyjson_mut_val *old;
		size_t steps = idx;
		while (steps-- > 0)
			prev = prev->next;
		old = prev->next;
		prev->next = old->next;
		if (idx == len - 1) arr->uni.ptr = prev;
		unsafe_yyjson_set_len(arr, len - 1);
		return old;
	}
	return NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_remove_first(yyjson_mut_val *arr) {
	return yyjson_mut_arr_remove(arr, 0);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_remove_last(yyjson_mut_val *arr) {
	size_t len = yyjson_mut_arr_size(arr);
	return len ? yyjson_mut_arr_remove(arr, len - 1) : NULL;
}
yyjson_api_inline bool yyjson_mut_arr_remove_range(yyjson_mut_val *arr, size_t idx, size_t len) {
	size_t size = yyjson_mut_arr_size(arr);
	if (!yyjson_mut_is_arr(arr) || idx > size || len > size - idx) return false;
	while (len-- > 0)
		yyjson_mut_arr_remove(arr, idx);
	return true;
}
yyjson_api_inline bool yyjson_mut_arr_clear(yyjson_mut_val *arr) {
	if (!yyjson_mut_is_arr(arr)) return false;
	unsafe_yyjson_set_len(arr, 0);
	return true;
}
/* Moves the first idx elements to the end. */
yyjson_api_inline bool yyjson_mut_arr_rotate(yyjson_mut_val *arr, size_t idx) {
	if (idx >= yyjson_mut_arr_size(arr)) return false;
	while (idx-- > 0)
		arr->uni.ptr = ((yyjson_mut_val *)arr->uni.ptr)->next;
	return true;
}

yyjson_api_inline bool yyjson_mut_arr_add_val(yyjson_mut_val *arr, yyjson_mut_val *val) {
	return yyjson_mut_arr_append(arr, val);
}
yyjson_api_inline bool yyjson_mut_arr_add_null(yyjson_mut_doc *doc, yyjson_mut_val *arr) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_null(doc));
}
yyjson_api_inline bool yyjson_mut_arr_add_true(yyjson_mut_doc *doc, yyjson_mut_val *arr) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_true(doc));
}
yyjson_api_inline bool yyjson_mut_arr_add_false(yyjson_mut_doc *doc, yyjson_mut_val *arr) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_false(doc));
}
yyjson_api_inline bool yyjson_mut_arr_add_bool(yyjson_mut_doc *doc, yyjson_mut_val *arr, bool val) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_bool(doc, val));
}
yyjson_api_inline bool yyjson_mut_arr_add_uint(yyjson_mut_doc *doc, yyjson_mut_val *arr, uint64_t num) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_uint(doc, num));
}
yyjson_api_inline bool yyjson_mut_arr_add_sint(yyjson_mut_doc *doc, yyjson_mut_val *arr, int64_t num) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_sint(doc, num));
}
yyjson_api_inline bool yyjson_mut_arr_add_int(yyjson_mut_doc *doc, yyjson_mut_val *arr, int64_t num) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_sint(doc, num));
}
yyjson_api_inline bool yyjson_mut_arr_add_real(yyjson_mut_doc *doc, yyjson_mut_val *arr, double num) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_real(doc, num));
}
yyjson_api_inline bool yyjson_mut_arr_add_str(yyjson_mut_doc *doc, yyjson_mut_val *arr, const char *str) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_str(doc, str));
}
yyjson_api_inline bool yyjson_mut_arr_add_strn(yyjson_mut_doc *doc, yyjson_mut_val *arr, const char *str, size_t len) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_strn(doc, str, len));
}
yyjson_api_inline bool yyjson_mut_arr_add_strcpy(yyjson_mut_doc *doc, yyjson_mut_val *arr, const char *str) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_strcpy(doc, str));
}
yyjson_api_inline bool yyjson_mut_arr_add_strncpy(yyjson_mut_doc *doc, yyjson_mut_val *arr, const char *str,
                                                  size_t len) {
	return yyjson_mut_is_arr(arr) && yyjson_mut_arr_append(arr, yyjson_mut_strncpy(doc, str, len));
}
/* Appends a new empty array (or object) and returns it. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_add_arr(yyjson_mut_doc *doc, yyjson_mut_val *arr) {
	yyjson_mut_val *val = yyjson_mut_is_arr(arr) ? yyjson_mut_arr(doc) : NULL;
	return yyjson_mut_arr_append(arr, val) ? val : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_arr_add_obj(yyjson_mut_doc *doc, yyjson_mut_val *arr) {
	yyjson_mut_val *val = yyjson_mut_is_arr(arr) ? yyjson_mut_obj(doc) : NULL;
	return yyjson_mut_arr_append(arr, val) ? val : NULL;
}

/* Mutable objects: keys and values alternate in a circular list (key->next
 * is its value, a value's next is the following key); `uni.ptr` is the last
 * key. */

yyjson_api_inline size_t yyjson_mut_obj_size(yyjson_mut_val *obj) {
	return yyjson_mut_is_obj(obj) ? unsafe_yyjson_get_len(obj) : 0;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_getn(yyjson_mut_val *obj, const char *key, size_t key_len) {
	size_t len = yyjson_mut_obj_size(obj);
	if (len && key) {
		yyjson_mut_val *cur = ((yyjson_mut_val *)obj->uni.ptr)->next->next;
		while (len-- > 0) {
			if (unsafe_yyjson_equals_strn(cur, key, key_len)) return cur->next;
			cur = cur->next->next;
		}
	}
	return NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_get(yyjson_mut_val *obj, const char *key) {
	return key ? yyjson_mut_obj_getn(obj, key, strlen(key)) : NULL;
}

typedef struct yyjson_mut_obj_iter {
	size_t idx;
	size_t max;
	yyjson_mut_val *cur;
	yyjson_mut_val *pre;
	yyjson_mut_val *obj;
} yyjson_mut_obj_iter;

yyjson_api_inline bool yyjson_mut_obj_iter_init(yyjson_mut_val *obj, yyjson_mut_obj_iter *iter) {
	if (yyjson_mut_is_obj(obj) && iter) {
		iter->idx = 0;
		iter->max = unsafe_yyjson_get_len(obj);
		iter->cur = iter->max ? (yyjson_mut_val *)obj->uni.ptr : NULL;
		iter->pre = NULL;
		iter->obj = obj;
		return true;
	}
	if (iter) memset(iter, 0, sizeof(yyjson_mut_obj_iter));
	return false;
}
yyjson_api_inline yyjson_mut_obj_iter yyjson_mut_obj_iter_with(yyjson_mut_val *obj) {
	yyjson_mut_obj_iter iter;
	yyjson_mut_obj_iter_init(obj, &iter);
	return iter;
}
yyjson_api_inline bool yyjson_mut_obj_iter_has_next(yyjson_mut_obj_iter *iter) {
	return iter ? iter->idx < iter->max : false;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_iter_next(yyjson_mut_obj_iter *iter) {
	if (iter && iter->idx < iter->max) {
		iter->pre = iter->cur;
		iter->cur = iter->cur->next->next;
		iter->idx++;
		return iter->cur;
	}
	return NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_iter_get_val(yyjson_mut_val *key) {
	return key ? key->next : NULL;
}
/* Removes the member last returned by next and returns its value. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_iter_remove(yyjson_mut_obj_iter *iter) {
	if (iter && iter->idx > 0 && iter->idx <= iter->max) {
		yyjson_mut_val *prev_key = iter->pre;
		yyjson_mut_val *cur_key = iter->cur;
		yyjson_mut_val *cur_val = cur_key->next;
		yyjson_mut_val *next_key = cur_val->next;
		if (iter->idx == iter->max) iter->obj->uni.ptr = prev_key;
		iter->idx--;
		iter->max--;
		unsafe_yyjson_set_len(iter->obj, iter->max);
		prev_key->next->next = next_key;
		iter->cur = prev_key;
		return cur_val;
	}
	return NULL;
}
/* Looks a key up from the iterator's position, wrapping around. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_iter_getn(yyjson_mut_obj_iter *iter, const char *key, size_t key_len) {
	if (iter && key && iter->max) {
		size_t n;
		for (n = 0; n < iter->max; n++) {
			if (iter->idx == iter->max) {
				iter->idx = 0;
				iter->cur = (yyjson_mut_val *)iter->obj->uni.ptr;
			}
			iter->pre = iter->cur;
			iter->cur = iter->cur->next->next;
			iter->idx++;
			if (unsafe_yyjson_equals_strn(iter->cur, key, key_len)) return iter->cur->next;
		}
	}
	return NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_iter_get(yyjson_mut_obj_iter *iter, const char *key) {
	return key ? yyjson_mut_obj_iter_getn(iter, key, strlen(key)) : NULL;
}

#define yyjson_mut_obj_foreach(obj, idx, max, key, val)                                                                \
	for ((idx) = 0, (max) = yyjson_mut_obj_size(obj),                                                                  \
	    (key) = (max) ? ((yyjson_mut_val *)(obj)->uni.ptr)->next->next : NULL, (val) = (key) ? (key)->next : NULL;     \
	     (idx) < (max); (idx)++, (key) = (val)->next, (val) = (key)->next)

yyjson_api_inline void unsafe_yyjson_mut_obj_add(yyjson_mut_val *obj, yyjson_mut_val *key, yyjson_mut_val *val,
                                                 size_t len) {
	key->next = val;
	if (len == 0) {
		val->next = key;
	} else {
		yyjson_mut_val *last_val = ((yyjson_mut_val *)obj->uni.ptr)->next;
		val->next = last_val->next;
		last_val->next = key;
	}
	obj->uni.ptr = key;
	unsafe_yyjson_set_len(obj, len + 1);
}
/* Appends a member; an existing member with the same key is kept, so keys
 * may repeat. `key` must be a string value. */
yyjson_api_inline bool yyjson_mut_obj_add(yyjson_mut_val *obj, yyjson_mut_val *key, yyjson_mut_val *val) {
	if (yyjson_mut_is_obj(obj) && yyjson_mut_is_str(key) && val) {
		unsafe_yyjson_mut_obj_add(obj, key, val, unsafe_yyjson_get_len(obj));
		return true;
	}
	return false;
}
/* Inserts a member at position idx (0 to size). */
yyjson_api_inline bool yyjson_mut_obj_insert(yyjson_mut_val *obj, yyjson_mut_val *key, yyjson_mut_val *val,
                                             size_t idx) {
	if (yyjson_mut_is_obj(obj) && yyjson_mut_is_str(key) && val) {
		size_t len = unsafe_yyjson_get_len(obj);
		if (idx > len) return false;
		if (idx == len || len == 0) {
			unsafe_yyjson_mut_obj_add(obj, key, val, len);
			return true;
		}
		{
			yyjson_mut_val *prev_key = (yyjson_mut_val *)obj->uni.ptr;
			while (idx-- > 0)
				prev_key = prev_key->next->next;
			key->next = val;
			val->next = prev_key->next->next;
			prev_key->next->next = key;
			unsafe_yyjson_set_len(obj, len + 1);
		}
		return true;
	}
	return false;
}
/* Removes every member whose key has these bytes; returns the first removed
 * value or null. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_remove_keyn(yyjson_mut_val *obj, const char *key, size_t key_len) {
	yyjson_mut_val *removed = NULL;
	if (yyjson_mut_is_obj(obj) && key) {
		yyjson_mut_obj_iter iter;
		yyjson_mut_val *cur_key;
		yyjson_mut_obj_iter_init(obj, &iter);
		while ((cur_key = yyjson_mut_obj_iter_next(&iter)) != NULL) {
			if (unsafe_yyjson_equals_strn(cur_key, key, key_len)) {
				yyjson_mut_val *val = yyjson_mut_obj_iter_remove(&iter);
				if (!removed) removed = val;
			}
		}
	}
	return removed;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_remove_key(yyjson_mut_val *obj, const char *key) {
	return key ? yyjson_mut_obj_remove_keyn(obj, key, strlen(key)) : NULL;
}
/* Removes every member whose key equals the string value `key`. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_remove(yyjson_mut_val *obj, yyjson_mut_val *key) {
	return yyjson_mut_is_str(key) ? yyjson_mut_obj_remove_keyn(obj, key->uni.str, unsafe_yyjson_get_len(key)) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_remove_str(yyjson_mut_val *obj, const char *key) {
	return yyjson_mut_obj_remove_key(obj, key);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_remove_strn(yyjson_mut_val *obj, const char *key, size_t len) {
	return yyjson_mut_obj_remove_keyn(obj, key, len);
}
/* Sets the first member with this key to `val` and removes the others;
 * appends the member when there is none; removes them all when `val` is
 * null. */
yyjson_api_inline bool yyjson_mut_obj_put(yyjson_mut_val *obj, yyjson_mut_val *key, yyjson_mut_val *val) {
	bool replaced = false;
	yyjson_mut_obj_iter iter;
	yyjson_mut_val *cur_key;
	if (!yyjson_mut_is_obj(obj) || !yyjson_mut_is_str(key)) return false;
	yyjson_mut_obj_iter_init(obj, &iter);
	while ((cur_key = yyjson_mut_obj_iter_next(&iter)) != NULL) {
		if (unsafe_yyjson_equals_strn(cur_key, key->uni.str, unsafe_yyjson_get_len(key))) {
			if (!replaced && val) {
				replaced = true;
				val->next = cur_key->next->next;
				cur_key->next = val;
			} else {
				yyjson_mut_obj_iter_remove(&iter);
			}
		}
	}
	if (!replaced && val) unsafe_yyjson_mut_obj_add(obj, key, val, unsafe_yyjson_get_len(obj));
	return true;
}
/* Replaces the value of the first member with this key; false when none. */
yyjson_api_inline bool yyjson_mut_obj_replace(yyjson_mut_val *obj, yyjson_mut_val *key, yyjson_mut_val *val) {
	size_t len = yyjson_mut_obj_size(obj);
	if (!len || !yyjson_mut_is_str(key) || !val) return false;
	{
		yyjson_mut_val *cur = ((yyjson_mut_val *)obj->uni.ptr)->next->next;
		while (len-- > 0) {
			if (unsafe_yyjson_equals_strn(cur, key->uni.str, unsafe_yyjson_get_len(key))) {
				val->next = cur->next->next;
				cur->next = val;
				return true;
			}
			cur = cur->next->next;
		}
	}
	return false;
}
yyjson_api_inline bool yyjson_mut_obj_clear(yyjson_mut_val *obj) {
	if (!yyjson_mut_is_obj(obj)) return false;
	unsafe_yyjson_set_len(obj, 0);
	return true;
}
/* Moves the first idx members to the end. */
yyjson_api_inline bool yyjson_mut_obj_rotate(yyjson_mut_val *obj, size_t idx) {
	if (idx >= yyjson_mut_obj_size(obj)) return false;
	while (idx-- > 0)
		obj->uni.ptr = ((yyjson_mut_val *)obj->uni.ptr)->next->next;
	return true;
}

/* Member helpers: the key text is referenced, not copied (it must outlive
 * the document); the value is built as by the matching builder. */
yyjson_api_inline bool unsafe_yyjson_mut_obj_add_pair(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                                      yyjson_mut_val *val) {
	yyjson_mut_val *key_val;
	if (!val || !yyjson_mut_is_obj(obj) || !key) return false;
	key_val = yyjson_mut_str(doc, key);
	if (!key_val) return false;
	unsafe_yyjson_mut_obj_add(obj, key_val, val, unsafe_yyjson_get_len(obj));
	return true;
}
yyjson_api_inline bool yyjson_mut_obj_add_null(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_null(doc));
}
yyjson_api_inline bool yyjson_mut_obj_add_true(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_true(doc));
}
yyjson_api_inline bool yyjson_mut_obj_add_false(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_false(doc));
}
yyjson_api_inline bool yyjson_mut_obj_add_bool(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key, bool val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_bool(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_uint(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                               uint64_t val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_uint(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_sint(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key, int64_t val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_sint(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_int(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key, int64_t val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_sint(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_real(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key, double val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_real(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_str(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                              const char *val) {
	return yyjson_mut_is_obj(obj) && key && val &&
	       unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_str(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_strn(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                               const char *val, size_t len) {
	return yyjson_mut_is_obj(obj) && key && val &&
	       unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_strn(doc, val, len));
}
yyjson_api_inline bool yyjson_mut_obj_add_strcpy(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                                 const char *val) {
	return yyjson_mut_is_obj(obj) && key && val &&
	       unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_strcpy(doc, val));
}
yyjson_api_inline bool yyjson_mut_obj_add_strncpy(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                                  const char *val, size_t len) {
	return yyjson_mut_is_obj(obj) && key && val &&
	       unsafe_yyjson_mut_obj_add_pair(doc, obj, key, yyjson_mut_strncpy(doc, val, len));
}
yyjson_api_inline bool yyjson_mut_obj_add_val(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key,
                                              yyjson_mut_val *val) {
	return yyjson_mut_is_obj(obj) && key && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, val);
}
/* Adds a new empty array (or object) under `key` and returns it. */
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_add_arr(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key) {
	yyjson_mut_val *val = yyjson_mut_is_obj(obj) && key ? yyjson_mut_arr(doc) : NULL;
	return val && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, val) ? val : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_obj_add_obj(yyjson_mut_doc *doc, yyjson_mut_val *obj, const char *key) {
	yyjson_mut_val *val = yyjson_mut_is_obj(obj) && key ? yyjson_mut_obj(doc) : NULL;
	return val && unsafe_yyjson_mut_obj_add_pair(doc, obj, key, val) ? val : NULL;
}

/* JSON Pointer on mutable values */

yyjson_api_inline yyjson_mut_val *yyjson_mut_ptr_getx(yyjson_mut_val *val, const char *ptr, size_t len,
                                                      yyjson_ptr_err *err) {
	if (yyjson_unlikely(!val || !ptr)) {
		if (err) {
			err->code = YYJSON_PTR_ERR_PARAMETER;
			err->msg = "input parameter is NULL";
			err->pos = 0;
		}
		return NULL;
	}
	if (len == 0) {
		if (err) {
			err->code = YYJSON_PTR_ERR_NONE;
			err->msg = NULL;
			err->pos = 0;
		}
		return val;
	}
	if (yyjson_unlikely(*ptr != '/')) {
		if (err) {
			err->code = YYJSON_PTR_ERR_SYNTAX;
			err->msg = "no prefix '/'";
			err->pos = 0;
		}
		return NULL;
	}
	return unsafe_yyjson_mut_ptr_getx(val, ptr, len, err);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_ptr_getn(yyjson_mut_val *val, const char *ptr, size_t len) {
	return yyjson_mut_ptr_getx(val, ptr, len, NULL);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_ptr_get(yyjson_mut_val *val, const char *ptr) {
	return ptr ? yyjson_mut_ptr_getx(val, ptr, strlen(ptr), NULL) : NULL;
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_doc_ptr_getx(yyjson_mut_doc *doc, const char *ptr, size_t len,
                                                          yyjson_ptr_err *err) {
	if (yyjson_unlikely(!doc || !doc->root)) {
		if (err) {
			err->code = doc ? YYJSON_PTR_ERR_NULL_ROOT : YYJSON_PTR_ERR_PARAMETER;
			err->msg = doc ? "document's root is NULL" : "input parameter is NULL";
			err->pos = 0;
		}
		return NULL;
	}
	return yyjson_mut_ptr_getx(doc->root, ptr, len, err);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_doc_ptr_getn(yyjson_mut_doc *doc, const char *ptr, size_t len) {
	return yyjson_mut_doc_ptr_getx(doc, ptr, len, NULL);
}
yyjson_api_inline yyjson_mut_val *yyjson_mut_doc_ptr_get(yyjson_mut_doc *doc, const char *ptr) {
	return ptr ? yyjson_mut_doc_ptr_getx(doc, ptr, strlen(ptr), NULL) : NULL;
}

#ifdef __cplusplus
}
#endif

#endif /* YYJSON_H */

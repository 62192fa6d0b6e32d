// REPLACE rules, CODE CHECK, optional block skip and line ends of NC blocks.
// Matches of REPLACE are recorded first and applied left to right afterwards, so a
// replacement text is never searched again.
#include "nc/block_text.h"

#include <vector>

#include "definitions/controller_definition.h"

namespace {

// Edits and tests the text of single NC blocks against the controller's settings.
// apply_replace_rules finds its matches with matches_at and carries them out through
// splice_string, while the syntax check and the skip test only read the text and answer 1 or 0.
// The settings come from the global controller_definition, which is read and not changed here, and
// nothing is kept from one call to the next.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// length bounds the match, so a search text that would run past the block's end does not match. An
// empty search text matches nowhere.
bool matches_at(const std::string& text, std::size_t pos, std::size_t length,
                const std::string& search) {
    if (search.empty() || pos + search.size() > length) return false;
    for (std::size_t i = 0; i < search.size(); ++i) {
        if (upper(text[pos + i]) != upper(search[i])) return false;
    }
    return true;
}

struct ReplaceMatch {
    std::size_t pos;
    const ReplaceRule* rule;
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// A pos outside the text leaves it unchanged, a pos equal to its size appends, and a negative
// stretch_length counts as 0, which gives a pure insertion.
void splice_string(std::string& text, int pos, int stretch_length, const std::string& replacement) {
    if (pos < 0 || static_cast<std::size_t>(pos) > text.size()) return;
    std::size_t p = static_cast<std::size_t>(pos);
    std::size_t n = stretch_length < 0 ? 0 : static_cast<std::size_t>(stretch_length);
    if (p + n >= text.size()) {
        text.resize(p);
        text += replacement;
        return;
    }
    text.replace(p, n, replacement);
}

void apply_replace_rules(int& length, std::string& text) {
    const std::vector<ReplaceRule>& rules = controller_definition.replace_rules;
    if (rules.empty()) return;
    std::size_t limit = length < 0 ? 0 : static_cast<std::size_t>(length);
    if (limit > text.size()) limit = text.size();
    std::vector<ReplaceMatch> matches;
    std::size_t pos = 0;
    while (pos < limit) {
        const ReplaceRule* found = nullptr;
        for (const ReplaceRule& rule : rules) {
            if (matches_at(text, pos, limit, rule.search)) {
                found = &rule;
                break;
            }
        }
        if (!found) {
            ++pos;
            continue;
        }
        matches.push_back({pos, found});
        pos += found->search.size() + 1;
    }
    // The positions were recorded in the unchanged text, so each is moved by the length change of
    // the replacements before it. With G0 replaced by G00 in "G0 X G0", the matches at 0 and 5 are
    // applied at 0 and 6, and length grows by 2.
    long shift = 0;
    for (const ReplaceMatch& m : matches) {
        int at = static_cast<int>(static_cast<long>(m.pos) + shift);
        splice_string(text, at, static_cast<int>(m.rule->search.size()), m.rule->replacement);
        shift += static_cast<long>(m.rule->replacement.size()) -
                 static_cast<long>(m.rule->search.size());
    }
    length += static_cast<int>(shift);
}

int check_block_syntax(const std::string& text, int& error_position, char& error_char,
                       int& error_code) {
    const std::string& allowed = controller_definition.check_characters;
    std::size_t end = text.size();
    for (int k = 0; k < 2 && end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n'); ++k) {
        --end;
    }
    int points = 0;
    bool in_comment = false;
    for (std::size_t i = 0; i < end; ++i) {
        char c = text[i];
        // Comment text is passed over up to the closing bracket, but both brackets are themselves
        // tested against a non-empty list. Digits pass without being listed.
        if (in_comment && c != ')') continue;
        in_comment = false;
        if (!is_digit(c) && !allowed.empty() && allowed.find(c) == std::string::npos) {
            error_position = static_cast<int>(i) + 1;
            error_char = c;
            error_code = 4;
            return 1;
        }
        if (c == '(') {
            in_comment = true;
        } else if (c == '.') {
            if (++points >= 2) {
                error_position = static_cast<int>(i) + 1;
                error_char = c;
                error_code = 5;
                return 1;
            }
        } else if ((c >= 'A' && c <= 'Z') || c == '#') {
            // A capital letter or # restarts the count of points: X1.5Y2.5 passes, X1.5.2 fails at
            // position 5.
            points = 0;
        }
    }
    return 0;
}

int block_is_skipped(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || text[i] != '/') return 0;
    const unsigned char* sw = controller_definition.block_skip_switches;
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next >= '2' && next <= '9') return sw[next - '0'] ? 1 : 0;
    return (sw[1] || sw[0]) ? 1 : 0;
}

int next_nonblank_is(const char* text, int pos, char c) {
    // Stopping at the NUL keeps the scan below from starting beyond the end of the text.
    if (!text || pos < 0 || text[pos] == '\0') return -1;
    int q = pos + 1;
    while (text[q] == ' ' || text[q] == '\t') ++q;
    return text[q] == c ? q : -1;
}

void normalise_line_end(std::string& text) {
    std::size_t n = text.size();
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        text.erase(n - 2, 1);
        return;
    }
    if (n == 0 || text[n - 1] != '\n') text.push_back('\n');
}

/* Runs a script of profile-string calls through the real Windows API (under
 * Wine) so that the native INI engine can be compared with it.
 *
 *   wine_ini_probe.exe <script> <results>
 *
 * Script: one operation a line, every argument hex-encoded after a ':' so
 * that any byte (blanks, quotes, high bytes) passes unharmed:
 *   F :<path>                      the INI file the next operations use
 *   R :<section> :<key>            GetPrivateProfileStringA, "" default, 2048 bytes
 *   W :<section> :<key> :<value>   WritePrivateProfileStringA
 * Every operation is followed by the flush call (all arguments NULL but the
 * file), as the launcher releases the file after each access.
 *
 * Results: the first line is "ACP <code page>", then one line per R
 * (":<hex of the string read>") and per W ("W1" or "W0").
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char* ReadAll(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    char* data;
    long n;
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    n = ftell(f);
    fseek(f, 0, SEEK_SET);
    data = (char*)malloc((size_t)n + 1);
    if (!data || fread(data, 1, (size_t)n, f) != (size_t)n) {
        fclose(f);
        free(data);
        return NULL;
    }
    data[n] = 0;
    fclose(f);
    *size = (size_t)n;
    return data;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* Decodes the token at *p (":hex") in place into out; moves *p past it. */
static int Token(char** p, char* out, size_t room) {
    char* s = *p;
    size_t n = 0;
    while (*s == ' ') s++;
    if (*s != ':') return 0;
    s++;
    while (HexDigit(s[0]) >= 0 && HexDigit(s[1]) >= 0) {
        if (n + 1 >= room) return 0;
        out[n++] = (char)(HexDigit(s[0]) * 16 + HexDigit(s[1]));
        s += 2;
    }
    out[n] = 0;
    *p = s;
    return 1;
}

static void PutHex(FILE* out, const char* s) {
    static const char digits[] = "0123456789abcdef";
    fputc(':', out);
    for (; *s; s++) {
        unsigned char c = (unsigned char)*s;
        fputc(digits[c >> 4], out);
        fputc(digits[c & 15], out);
    }
    fputc('\n', out);
}

int main(int argc, char** argv) {
    size_t size = 0, room;
    char *script, *line, *next;
    char *path, *section, *key, *value;
    char buffer[2048];
    FILE* out;

    if (argc != 3) {
        fprintf(stderr, "usage: wine_ini_probe <script> <results>\n");
        return 2;
    }
    script = ReadAll(argv[1], &size);
    if (!script) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    room = size + 1;
    path = (char*)calloc(room, 1);
    section = (char*)malloc(room);
    key = (char*)malloc(room);
    value = (char*)malloc(room);
    fprintf(out, "ACP %u\n", GetACP());

    for (line = script; line && *line; line = next) {
        next = strchr(line, '\n');
        if (next) *next++ = 0;
        if (line[0] == 'F') {
            line++;
            if (!Token(&line, path, room)) goto bad;
        } else if (line[0] == 'R') {
            line++;
            if (!Token(&line, section, room) || !Token(&line, key, room)) goto bad;
            memset(buffer, '#', sizeof buffer);
            GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, path);
            buffer[sizeof buffer - 1] = 0;
            WritePrivateProfileStringA(NULL, NULL, NULL, path);
            PutHex(out, buffer);
        } else if (line[0] == 'W') {
            BOOL ok;
            line++;
            if (!Token(&line, section, room) || !Token(&line, key, room) || !Token(&line, value, room)) goto bad;
            ok = WritePrivateProfileStringA(section, key, value, path);
            WritePrivateProfileStringA(NULL, NULL, NULL, path);
            fprintf(out, "W%d\n", ok ? 1 : 0);
        } else if (line[0] != 0) {
            goto bad;
        }
        continue;
    bad:
        fprintf(stderr, "bad script line\n");
        fclose(out);
        return 2;
    }
    fclose(out);
    return 0;
}

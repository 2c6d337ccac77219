// The yardstick of `vivelta --export -`: a plain C++ loop that reads the same files of a data
// folder (the week archive's, or the single weeks.csv, and cfig.vtz), parses each line into a
// record (fields split as RFC 4180 splits them, numbers and dates read into integers, names kept
// as strings) and writes the export's layout to standard output. No checks beyond the layout, no
// pairing of the totals, no toolkit: the floor the program's reader and writer are held to.
//   vivelta_export_floor FOLDER
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool readFile(const std::string &path, std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    ::fstat(fd, &info);
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// The fields of each line, quoted fields unquoted.
template<typename Line> void forEachLine(const std::string &bytes, Line line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    bool first = true;
    while (at < bytes.size()) {
        fields.clear();
        for (;;) {
            std::string field;
            if (at < bytes.size() && bytes[at] == '"') {
                for (++at; at < bytes.size(); ++at) {
                    if (bytes[at] == '"') {
                        if (at + 1 < bytes.size() && bytes[at + 1] == '"')
                            ++at;
                        else
                            break;
                    }
                    field += bytes[at];
                }
                ++at;
            } else {
                const size_t stop = bytes.find_first_of(",\r\n", at);
                const size_t end = stop == std::string::npos ? bytes.size() : stop;
                field.assign(bytes, at, end - at);
                at = end;
            }
            fields.push_back(std::move(field));
            if (at < bytes.size() && bytes[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'))
            ++at;
        if (!first)
            line(fields);
        first = false;
    }
}

int numberOf(const std::string &text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct Date
{
    int year = 0, month = 0, day = 0;
};

Date dateOf(const std::string &text)
{
    Date date;
    if (text.size() == 10) {
        std::from_chars(text.data(), text.data() + 4, date.year);
        std::from_chars(text.data() + 5, text.data() + 7, date.month);
        std::from_chars(text.data() + 8, text.data() + 10, date.day);
    }
    return date;
}

struct Item
{
    std::string sheet;
    std::string name;
    unsigned days = 0;
};

struct Week
{
    int number = 0;
    Date date;
    int hour = 0, minute = 0, second = 0;
    int score = 0;
    std::string status;
    std::vector<Item> items;
};

void readHead(const std::vector<std::string> &f, Week &week)
{
    week.number = numberOf(f[0]);
    week.date = dateOf(f[1]);
    if (f[2].size() == 8) {
        week.hour = numberOf(f[2].substr(0, 2));
        week.minute = numberOf(f[2].substr(3, 2));
        week.second = numberOf(f[2].substr(6, 2));
    }
    week.score = numberOf(f[3]);
    week.status = f[4];
}

Item itemOf(const std::vector<std::string> &f, size_t from)
{
    Item item{f[from], f[from + 1], 0};
    for (size_t day = 0; day < 7 && from + 2 + day < f.size(); ++day) {
        if (f[from + 2 + day] == "Y")
            item.days |= 1u << day;
    }
    return item;
}

std::vector<std::string> entries(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(path.c_str())) {
        while (const dirent *entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void appendNumber(std::string &out, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendTwo(std::string &out, int value)
{
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

void appendName(std::string &out, const std::string &name)
{
    if (name.find_first_of(",\"\r\n") == std::string::npos) {
        out += name;
        return;
    }
    out += '"';
    for (const char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: vivelta_export_floor FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Week> weeks;
    std::string bytes;
    const std::string archive = folder + "/weeks";
    for (const std::string &entry : entries(archive)) {
        if (entry.size() != 8 || entry.compare(4, 4, ".csv") != 0 || !readFile(archive + '/' + entry, bytes))
            continue;
        const std::string year = entry.substr(0, 4);
        forEachLine(bytes, [&](const std::vector<std::string> &f) {
            Week week;
            readHead(f, week);
            std::string items;
            if (readFile(archive + '/' + year + '/' + f[0] + ".csv", items))
                forEachLine(items, [&week](const std::vector<std::string> &g) { week.items.push_back(itemOf(g, 0)); });
            weeks.push_back(std::move(week));
        });
    }
    if (readFile(folder + "/weeks.csv", bytes)) {
        forEachLine(bytes, [&weeks](const std::vector<std::string> &f) {
            const int number = numberOf(f[0]);
            if (weeks.empty() || weeks.back().number != number) {
                weeks.emplace_back();
                readHead(f, weeks.back());
            }
            if (f.size() > 6 && !f[5].empty())
                weeks.back().items.push_back(itemOf(f, 5));
        });
    }
    std::vector<std::string> totals;
    if (readFile(folder + "/cfig.vtz", bytes)) {
        size_t at = 0;
        while (at < bytes.size()) {
            const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
            totals.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
    }
    const size_t kept = size_t(std::count_if(weeks.begin(), weeks.end(), [](const Week &w) { return w.status == "kept"; }));
    std::string out = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
    long long number = 0;
    for (size_t i = 0; i + kept < totals.size(); ++i) {
        appendNumber(out, ++number);
        out += ",,,";
        appendNumber(out, numberOf(totals[i]));
        out += ",kept,,,,,,,,,\r\n";
    }
    for (const Week &week : weeks) {
        std::string head;
        appendNumber(head, ++number);
        head += ',';
        appendNumber(head, week.date.year);
        head += '-';
        appendTwo(head, week.date.month);
        head += '-';
        appendTwo(head, week.date.day);
        head += ',';
        appendTwo(head, week.hour);
        head += ':';
        appendTwo(head, week.minute);
        head += ':';
        appendTwo(head, week.second);
        head += ',';
        appendNumber(head, week.score);
        head += ',';
        head += week.status;
        if (week.items.empty())
            out += head + ",,,,,,,,,\r\n";
        for (const Item &item : week.items) {
            out += head;
            out += ',';
            out += item.sheet;
            out += ',';
            appendName(out, item.name);
            for (int day = 0; day < 7; ++day)
                out += item.days >> day & 1 ? ",Y" : ",";
            out += "\r\n";
        }
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}

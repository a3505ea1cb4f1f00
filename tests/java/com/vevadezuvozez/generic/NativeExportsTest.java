package com.vevadezuvozez.generic;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;

/**
 * The native interface cannot drift: every {@code native} method of every class under com.vevadezuvozez
 * on the class path (found by walking the class path, not listed) has its JNI export in its library,
 * and every JNI export of the two libraries belongs to one of them. The host's classes (those of
 * host/java) bind to the shipped core library, the test entries (tests/java) to the test-only probe
 * library beside it. The names are worked out from each method's class, name and argument types (the
 * short form, or the long one that adds the signature) and looked up among the defined dynamic
 * symbols of the library file this process mapped, so nothing is called.
 */
class NativeExportsTest {
    static final String ROOT = "com/vevadezuvozez";
    static final String CORE = "mosaro";
    static final String PROBES = "mosaro_probes";
    static final Path HOST_SOURCES = Paths.get("host", "java");

    @Test
    void everyNativeMethodHasItsExportAndEveryExportItsMethod() throws Exception {
        assertTrue(Files.isDirectory(HOST_SOURCES), "run from the project's root");
        Map<String, Set<String>> exports = new TreeMap<>();
        for (String library : List.of(CORE, PROBES)) {
            System.loadLibrary(library);
            exports.put(library, definedDynamicSymbols(loadedLibrary(library)));
        }

        List<String> missing = new ArrayList<>();
        Map<String, Set<String>> named = new TreeMap<>();
        for (Method m : nativeMethods()) {
            String library = isHostClass(m.getDeclaringClass()) ? CORE : PROBES;
            String shortName = jniShortName(m), longName = shortName + "__" + mangle(argumentDescriptor(m));
            named.computeIfAbsent(library, k -> new TreeSet<>()).addAll(List.of(shortName, longName));
            // The short name serves only a method that is not overloaded among its class's natives.
            boolean overloaded = Arrays.stream(m.getDeclaringClass().getDeclaredMethods())
                                     .filter(o -> Modifier.isNative(o.getModifiers()))
                                     .filter(o -> o.getName().equals(m.getName()))
                                     .count() > 1;
            Set<String> in = exports.get(library);
            if (!in.contains(longName) && (overloaded || !in.contains(shortName)))
                missing.add(m.getDeclaringClass().getName() + "." + m.getName() + " (lib" + library + ")");
        }
        Collections.sort(missing);
        assertEquals(List.of(), missing, "native methods without an export in their library");

        List<String> stray = new ArrayList<>();
        for (Map.Entry<String, Set<String>> library : exports.entrySet()) {
            Set<String> names = named.getOrDefault(library.getKey(), Set.of());
            for (String symbol : library.getValue())
                if (symbol.startsWith("Java_") && !names.contains(symbol)) stray.add(library.getKey() + ": " + symbol);
        }
        assertEquals(List.of(), stray, "exports that no native method names");
    }

    /** A class of the host (its source is in host/java), not a test entry. */
    static boolean isHostClass(Class<?> c) {
        while (c.getEnclosingClass() != null) c = c.getEnclosingClass();
        return Files.exists(HOST_SOURCES.resolve(c.getName().replace('.', '/') + ".java"));
    }

    /** The native methods of every class below ROOT on the class path, loaded without initialising them. */
    static List<Method> nativeMethods() throws IOException, URISyntaxException, ClassNotFoundException {
        ClassLoader loader = NativeExportsTest.class.getClassLoader();
        List<String> classNames = new ArrayList<>();
        for (URL url : Collections.list(loader.getResources(ROOT))) {
            if (!url.getProtocol().equals("file")) continue;
            Path root = Paths.get(url.toURI());
            Path base = root;
            for (int i = 0; i < ROOT.split("/").length; ++i) base = base.getParent();
            try (Stream<Path> files = Files.walk(root)) {
                for (Path f : (Iterable<Path>) files.filter(p -> p.toString().endsWith(".class"))::iterator) {
                    String relative = base.relativize(f).toString().replace('\\', '/');
                    classNames.add(relative.substring(0, relative.length() - ".class".length()).replace('/', '.'));
                }
            }
        }
        assertTrue(!classNames.isEmpty(), "no classes below " + ROOT + " on the class path");
        List<Method> natives = new ArrayList<>();
        for (String name : classNames) {
            for (Method m : Class.forName(name, false, loader).getDeclaredMethods())
                if (Modifier.isNative(m.getModifiers())) natives.add(m);
        }
        return natives;
    }

    /** The file of the library mapped into this process. */
    static Path loadedLibrary(String library) throws IOException {
        String file = "/" + System.mapLibraryName(library);
        try (Stream<String> maps = Files.lines(Paths.get("/proc/self/maps"))) {
            String line = maps.filter(l -> l.endsWith(file)).findFirst().orElse(null);
            assertTrue(line != null, file + " is not mapped into this process");
            return Paths.get(line.substring(line.indexOf('/')));
        }
    }

    /** The names of the symbols an ELF64 little-endian library defines in its dynamic symbol table. */
    static Set<String> definedDynamicSymbols(Path library) throws IOException {
        ByteBuffer b = ByteBuffer.wrap(Files.readAllBytes(library)).order(ByteOrder.LITTLE_ENDIAN);
        assertEquals(2, b.get(4), "a 64-bit library");
        assertEquals(1, b.get(5), "a little-endian library");
        final int sectionsAt = (int) b.getLong(0x28);
        final int sectionSize = b.getShort(0x3A) & 0xFFFF;
        final int sections = b.getShort(0x3C) & 0xFFFF;
        final int dynsym = 11;
        Set<String> names = new TreeSet<>();
        for (int i = 0; i < sections; ++i) {
            int header = sectionsAt + i * sectionSize;
            if (b.getInt(header + 4) != dynsym) continue;
            int at = (int) b.getLong(header + 0x18);
            int size = (int) b.getLong(header + 0x20);
            int entry = (int) b.getLong(header + 0x38);
            int strings = (int) b.getLong(sectionsAt + b.getInt(header + 0x28) * sectionSize + 0x18);
            // Entry 0 is the null symbol; a section index of 0 is an undefined symbol.
            for (int s = at + entry; s < at + size; s += entry) {
                if ((b.getShort(s + 6) & 0xFFFF) == 0) continue;
                names.add(cString(b, strings + b.getInt(s)));
            }
        }
        return names;
    }

    static String cString(ByteBuffer b, int at) {
        int end = at;
        while (b.get(end) != 0) ++end;
        byte[] bytes = new byte[end - at];
        b.get(at, bytes);
        return new String(bytes, java.nio.charset.StandardCharsets.US_ASCII);
    }

    static String jniShortName(Method m) {
        return "Java_" + mangle(m.getDeclaringClass().getName()) + "_" + mangle(m.getName());
    }

    /** The JNI escapes: '.' and '/' become '_', '_' "_1", ';' "_2", '[' "_3", any other character "_0xxxx". */
    static String mangle(String s) {
        StringBuilder out = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c == '.' || c == '/') out.append('_');
            else if (c == '_') out.append("_1");
            else if (c == ';') out.append("_2");
            else if (c == '[') out.append("_3");
            else if (c < 128 && Character.isLetterOrDigit(c)) out.append(c);
            else out.append(String.format("_0%04x", (int) c));
        }
        return out.toString();
    }

    static String argumentDescriptor(Method m) {
        StringBuilder out = new StringBuilder();
        for (Class<?> type : m.getParameterTypes()) out.append(descriptor(type));
        return out.toString();
    }

    static String descriptor(Class<?> type) {
        if (type.isArray()) return type.getName().replace('.', '/');
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == boolean.class) return "Z";
        if (type == byte.class) return "B";
        if (type == char.class) return "C";
        if (type == short.class) return "S";
        if (type == float.class) return "F";
        if (type == double.class) return "D";
        return "L" + type.getName().replace('.', '/') + ";";
    }
}

// The reference serializer's side of bench/compare-reference.sh: encodes and decodes the six
// first-start graphs with the system class library's object serializer, over the record classes
// of the interop test (tests/interop/Records.cs, compiled as Assembly-CSharp).
//   ReferenceBench.exe DIR ROUNDS SECONDS
// writes the six files it encodes into DIR (so the script can check they are the golden bytes,
// that is, the same graphs our codec is measured on), then runs ROUNDS rounds of about SECONDS
// each for encoding and for decoding, and prints the median time of one pass over all six:
//   encode_ns N
//   decode_ns N
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class ReferenceBench
{
    // The six first-start graphs, built as the game builds them (lists appended to one by one;
    // the inventory's kind strings are literals, so equal kinds are one string object).
    static KeyValuePair<string, object>[] FirstStartGraphs()
    {
        string[] names = {
            "catToy", "GoldChuhr", "GoldChuhr2", "GreatChuhr", "Tablecloth0", "Tablecloth1",
            "Tablecloth2", "map1", "map2", "map3", "map4", "map5", "map6" };
        var cats = new List<Cats>();
        for (int i = 0; i < 20; i++) cats.Add(new Cats());
        var cans = new List<CanData>();
        for (int i = 0; i < 5; i++) cans.Add(new CanData());
        cans[0].openFlag = true;
        var items = new List<Items>();
        for (int i = 0; i < 13; i++)
        {
            string kind = i < 4 ? "item" : (i < 7 ? "tablecloth" : "map");
            items.Add(new Items(names[i], kind, (i == 4 || i == 7) ? 1 : 0));
        }
        var quests = new List<Quest>();
        for (int i = 0; i < 31; i++) quests.Add(new Quest());
        return new[] {
            new KeyValuePair<string, object>("playerInfo.dat", new Player()),
            new KeyValuePair<string, object>("optionInfo.dat", new Option()),
            new KeyValuePair<string, object>("catsInfo.dat", cats),
            new KeyValuePair<string, object>("CanInfo.dat", cans),
            new KeyValuePair<string, object>("ItemInfo.dat", items),
            new KeyValuePair<string, object>("QuestInfo.dat", quests),
        };
    }

    // Runs `pass` in batches for about `seconds`; returns nanoseconds per pass.
    static double Measure(Action pass, double seconds)
    {
        long passes = 0;
        var sw = Stopwatch.StartNew();
        while (sw.Elapsed.TotalSeconds < seconds)
        {
            for (int i = 0; i < 50; i++) pass();
            passes += 50;
        }
        sw.Stop();
        return sw.Elapsed.TotalMilliseconds * 1e6 / passes;
    }

    static double Median(List<double> xs)
    {
        xs.Sort();
        int n = xs.Count;
        return n % 2 == 1 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2;
    }

    public static int Main(string[] args)
    {
        if (args.Length != 3)
        {
            Console.Error.WriteLine("usage: ReferenceBench.exe DIR ROUNDS SECONDS");
            return 2;
        }
        string dir = args[0];
        int rounds = int.Parse(args[1]);
        double seconds = double.Parse(args[2], System.Globalization.CultureInfo.InvariantCulture);

        var formatter = new BinaryFormatter();
        var graphs = FirstStartGraphs();
        var files = new byte[graphs.Length][];
        for (int i = 0; i < graphs.Length; i++)
        {
            var ms = new MemoryStream();
            formatter.Serialize(ms, graphs[i].Value);
            files[i] = ms.ToArray();
            File.WriteAllBytes(Path.Combine(dir, graphs[i].Key), files[i]);
        }

        var buffer = new MemoryStream(4096);
        Action encode = () =>
        {
            for (int i = 0; i < graphs.Length; i++)
            {
                buffer.SetLength(0);
                formatter.Serialize(buffer, graphs[i].Value);
            }
        };
        var inputs = new MemoryStream[files.Length];
        for (int i = 0; i < files.Length; i++) inputs[i] = new MemoryStream(files[i], false);
        Action decode = () =>
        {
            for (int i = 0; i < inputs.Length; i++)
            {
                inputs[i].Position = 0;
                if (formatter.Deserialize(inputs[i]) == null) throw new InvalidDataException();
            }
        };

        // Warm-up: the first passes compile the serializer's code paths.
        Measure(encode, seconds);
        Measure(decode, seconds);
        var enc = new List<double>();
        var dec = new List<double>();
        for (int r = 0; r < rounds; r++)
        {
            enc.Add(Measure(encode, seconds));
            dec.Add(Measure(decode, seconds));
        }
        Console.Out.WriteLine("encode_ns " + Median(enc).ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        Console.Out.WriteLine("decode_ns " + Median(dec).ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        return 0;
    }
}
